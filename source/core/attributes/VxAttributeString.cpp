/*
 * Holds a text with a byte limit that is applied on some paths only. setValue and the dictionary
 * reader, which goes through it, cut the text, while unpacking stores it whole. The copy
 * constructor takes over the limit and applies it again.
 */
#include "core/attributes/VxAttributeString.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "engine/base/__Dictionary.h"

VxAttributeString::VxAttributeString(const std::string& name, VxModel* model)
    : VxAttributeValue<std::string>(name, model, 0)
{
}

VxAttributeString::VxAttributeString(const std::string& name, VxModel* model, const VxAttributeString& source)
    : VxAttributeValue<std::string>(name, model, source), m_maximumLength(source.m_maximumLength)
{
    // The source may hold more than its limit, because unpackAttributes does not cut.
    if (m_value.size() > static_cast<std::size_t>(m_maximumLength)) {
        m_value.resize(static_cast<std::size_t>(m_maximumLength));
    }
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeString, "VxAttributeString")

void VxAttributeString::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", m_value);
}

void VxAttributeString::unpackAttributes(const VxPackContext& context)
{
    context.get(vxfield::value, m_value);
    VxAttribute::unpackAttributes(context);
}

void VxAttributeString::setValue(const std::string& text, bool silent)
{
    std::string cut = text.size() > static_cast<std::size_t>(m_maximumLength)
                          ? text.substr(0, static_cast<std::size_t>(m_maximumLength))
                          : text;
    // The comparison uses the cut text: with a limit of 5 and "abcde" stored, setting "abcdefg"
    // changes nothing and sends no notice.
    if (cut == m_value) {
        return;
    }
    m_value = std::move(cut);
    if (!silent) {
        notifyChanged(kValueChanged);
    }
}

void VxAttributeString::initWithDictionary(const engine::__Dictionary* dictionary)
{
    std::string text;
    // An empty text counts as absent here, so a dictionary cannot clear the stored one.
    if (dictionaryNonEmptyText(dictionary, "value", text)) {
        setValue(text, true);
    }
}

engine::__Dictionary* VxAttributeString::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryText(dictionary, "value", m_value);
    return dictionary;
}
