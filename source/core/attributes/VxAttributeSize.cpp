#include "core/attributes/VxAttributeSize.h"
#include "core/VxFieldKeys.h"

#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"

VxAttributeSize::VxAttributeSize(const std::string& name, VxModel* model) : VxAttributeValue<engine::Size>(name, model, 0) {}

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
    if (const msgpack::object* value = context.find(vxfield::value)) {
        float numbers[2];
        readFloatArray(*value, numbers, 2);
        m_value = engine::Size(numbers[0], numbers[1]);
    }
    VxAttribute::unpackAttributes(context);
}
