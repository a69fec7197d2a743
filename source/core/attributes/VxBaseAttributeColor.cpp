#include "core/attributes/VxBaseAttributeColor.h"
#include "core/VxFieldKeys.h"

#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"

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
    if (const msgpack::object* value = context.find(vxfield::value)) {
        float numbers[4];
        readFloatArray(*value, numbers, 4);
        m_value = engine::Color4F(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    VxAttribute::unpackAttributes(context);
}
