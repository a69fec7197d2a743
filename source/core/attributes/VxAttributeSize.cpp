/*
 * Keeps a width and height pair in two stored forms: a two-number array in packed data and a text
 * such as "{12.50,40.00}" in a dictionary. The text form rounds to two decimals, so only the
 * packed form keeps finer fractions. Both readers leave the current size alone when "value" is
 * absent.
 */
#include "core/attributes/VxAttributeSize.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxAttributeSize::VxAttributeSize(const std::string& name, VxModel* model)
    : VxAttributeValue<engine::Size>(name, model, 0)
{
}

VxAttributeSize::VxAttributeSize(const std::string& name, VxModel* model, const VxAttributeSize& source)
    : VxAttributeValue<engine::Size>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeSize, "VxAttributeSize")

void VxAttributeSize::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", floatArray({m_value.width, m_value.height}));
}

void VxAttributeSize::unpackAttributes(const VxPackContext& context)
{
    // The numbers land in a local array first, so m_value changes only after the whole read has
    // returned.
    if (const msgpack::object* value = context.find(vxfield::value)) {
        float numbers[2];
        readFloatArray(*value, numbers, 2);
        m_value = engine::Size(numbers[0], numbers[1]);
    }
    VxAttribute::unpackAttributes(context);
}

void VxAttributeSize::initWithDictionary(const engine::__Dictionary* dictionary)
{
    std::string text;
    engine::Size size;
    // The order matters: size holds a parsed result only once sizeFromText has succeeded, so the
    // comparison comes last.
    if (dictionaryNonEmptyText(dictionary, "value", text) && engine::sizeFromText(text, size) && size != m_value) {
        m_value = size;
    }
}

engine::__Dictionary* VxAttributeSize::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putDictionaryFormat(dictionary, "value", "{%.2f,%.2f}", m_value.width, m_value.height);
    return dictionary;
}
