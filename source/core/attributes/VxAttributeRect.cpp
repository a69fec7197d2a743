/*
 * Stores a rectangle in two forms: four floats in the order x, y, width, height for MessagePack,
 * and a nested-brace text for dictionaries. Both readers assign m_value directly, without calling
 * notifyChanged, and leave it as it was when the value is absent.
 */
#include "core/attributes/VxAttributeRect.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxAttributeRect::VxAttributeRect(const std::string& name, VxModel* model)
    : VxAttributeValue<engine::Rect>(name, model, 0)
{
}

VxAttributeRect::VxAttributeRect(const std::string& name, VxModel* model, const VxAttributeRect& source)
    : VxAttributeValue<engine::Rect>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeRect, "VxAttributeRect")

void VxAttributeRect::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", floatArray({m_value.origin.x, m_value.origin.y, m_value.size.width, m_value.size.height}));
}

void VxAttributeRect::unpackAttributes(const VxPackContext& context)
{
    if (const msgpack::object* value = context.find(vxfield::value)) {
        float numbers[4];
        readFloatArray(*value, numbers, 4);
        m_value = engine::Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    VxAttribute::unpackAttributes(context);
}

void VxAttributeRect::initWithDictionary(const engine::__Dictionary* dictionary)
{
    std::string text;
    engine::Rect rect;
    // The tests run left to right, so rect is compared only once the text has parsed; empty or
    // malformed text keeps the old value.
    if (dictionaryNonEmptyText(dictionary, "value", text) && engine::rectFromText(text, rect) && !(rect == m_value)) {
        m_value = rect;
    }
}

engine::__Dictionary* VxAttributeRect::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    // Two decimals are written: origin (1.5, 2) with size (10.256, 4) becomes
    // "{{1.50,2.00},{10.26,4.00}}".
    putDictionaryFormat(dictionary, "value", "{{%.2f,%.2f},{%.2f,%.2f}}", m_value.origin.x, m_value.origin.y,
                        m_value.size.width, m_value.size.height);
    return dictionary;
}
