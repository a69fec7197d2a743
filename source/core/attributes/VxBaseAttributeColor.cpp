/*
 * Converts a colour to and from two stored forms: an array of four floats in a packed record, and
 * four separate texts in a dictionary. The array depends on the order r, g, b, a, while the
 * dictionary finds each channel by its key. No path here clamps a channel to the 0 to 255 scale.
 * The dictionary work sits in two free functions, which the class methods call.
 */
#include "core/attributes/VxBaseAttributeColor.h"
#include "core/VxFieldKeys.h"

#include "core/VxDictionaryForm.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/base/TextConversion.h"
#include "engine/base/__Array.h"
#include "engine/base/__Dictionary.h"
#include "engine/base/__String.h"

VxBaseAttributeColor::VxBaseAttributeColor(const std::string& name, VxModel* model)
    : VxAttributeValue<engine::Color4F>(name, model, 0, engine::Color4F(0.0f, 0.0f, 0.0f, 255.0f))
{
}

VxBaseAttributeColor::VxBaseAttributeColor(const std::string& name, VxModel* model, const VxBaseAttributeColor& source)
    : VxAttributeValue<engine::Color4F>(name, model, source)
{
}

void VxBaseAttributeColor::packAttributes(VxPackContext& context)
{
    VxAttribute::packAttributes(context);
    context.put("value", floatArray({m_value.r, m_value.g, m_value.b, m_value.a}));
}

void VxBaseAttributeColor::unpackAttributes(const VxPackContext& context)
{
    // A record without "value" leaves the present colour as it is.
    if (const msgpack::object* value = context.find(vxfield::value)) {
        float numbers[4];
        readFloatArray(*value, numbers, 4);
        m_value = engine::Color4F(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    VxAttribute::unpackAttributes(context);
}

namespace {

// A float of the dictionary; 0 when missing or malformed.
float channel(const engine::__Dictionary* dictionary, const char* key)
{
    const engine::__String* text = dictionaryText(dictionary, key);
    return text != nullptr ? text->floatValue() : 0.0f;
}

} // namespace

engine::Color4F colorFromDictionary(const engine::__Dictionary* dictionary)
{
    // Missing channels do not fall back to the default colour: a dictionary holding only "r" as
    // 200 gives (200, 0, 0, 0), with alpha 0 instead of 255.
    return engine::Color4F(channel(dictionary, "r"), channel(dictionary, "g"), channel(dictionary, "b"),
                           channel(dictionary, "a"));
}

void putColorInDictionary(engine::__Dictionary* dictionary, const engine::Color4F& color)
{
    // "%f" keeps six decimals, so 127.5 is written as "127.500000" and finer fractions are rounded
    // away.
    putDictionaryFormat(dictionary, "r", "%f", static_cast<double>(color.r));
    putDictionaryFormat(dictionary, "g", "%f", static_cast<double>(color.g));
    putDictionaryFormat(dictionary, "b", "%f", static_cast<double>(color.b));
    putDictionaryFormat(dictionary, "a", "%f", static_cast<double>(color.a));
}

void VxBaseAttributeColor::initWithDictionary(const engine::__Dictionary* dictionary)
{
    // A null dictionary keeps the colour, whereas an empty one sets all four channels to 0.
    if (dictionary == nullptr) {
        return;
    }
    engine::Color4F color = colorFromDictionary(dictionary);
    if (!(color == m_value)) {
        m_value = color;
    }
}

engine::__Dictionary* VxBaseAttributeColor::toDictionary() const
{
    engine::__Dictionary* dictionary = engine::__Dictionary::create();
    putColorInDictionary(dictionary, m_value);
    return dictionary;
}
