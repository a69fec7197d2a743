/*
 * Gives graph nodes access by name to their ports and settings, and sends their signals. A port is
 * looked up in the node's own model alone, while a setting is first sought among the attributes
 * the component sees. The typed readers share one lookup and then check the type; the senders turn
 * a name into a port and leave the routing to the container. Names are resolved on each call and
 * nothing is cached, so a changed value is seen at the next read.
 */
#include "components/VxGraphComponent.h"

#include "components/VxCompound.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxBaseAttributeVector3D.h"
#include "models/components/VxModelComponent.h"

#include <js/Value.h>

VxBaseAttribute* VxGraphComponent::port(const std::string& name) const
{
    return model() ? model()->attribute(name) : nullptr;
}

bool VxGraphComponent::isPort(const VxBaseAttribute* target, const std::string& name) const
{
    // Without the null test, a null target would match any name the model lacks, because port
    // answers null for it.
    return target != nullptr && target == port(name);
}

bool VxGraphComponent::isConnected(const std::string& name) const
{
    const VxBaseAttribute* attribute = port(name);
    return attribute != nullptr && !attribute->connections().empty();
}

VxBaseAttribute* VxGraphComponent::setting(const std::string& name) const
{
    // The model is asked only when no attribute is seen under the name. One that is seen but has
    // another type is not passed over: the reader then gives its fallback.
    VxBaseAttribute* found = attribute(name);
    return found != nullptr ? found : port(name);
}

float VxGraphComponent::floatSetting(const std::string& name, float fallback) const
{
    // A dynamic_cast of null gives null, so a missing attribute and one of the wrong type both end
    // in the fallback.
    const auto* found = dynamic_cast<const VxAttributeFloat*>(setting(name));
    return found != nullptr ? found->value() : fallback;
}

bool VxGraphComponent::boolSetting(const std::string& name, bool fallback) const
{
    const auto* found = dynamic_cast<const VxAttributeBool*>(setting(name));
    return found != nullptr ? found->value() : fallback;
}

std::int32_t VxGraphComponent::intSetting(const std::string& name, std::int32_t fallback) const
{
    const auto* found = dynamic_cast<const VxAttributeInt*>(setting(name));
    return found != nullptr ? found->value() : fallback;
}

std::string VxGraphComponent::textSetting(const std::string& name) const
{
    const auto* found = dynamic_cast<const VxAttributeString*>(setting(name));
    return found != nullptr ? found->value() : std::string();
}

engine::Vec2 VxGraphComponent::pointSetting(const std::string& name, engine::Vec2 fallback) const
{
    const auto* found = dynamic_cast<const VxAttributePoint*>(setting(name));
    return found != nullptr ? found->value() : fallback;
}

engine::Vec3 VxGraphComponent::vectorSetting(const std::string& name, engine::Vec3 fallback) const
{
    // The cast is to the vector base class, so an attribute of any class derived from it is
    // accepted.
    const auto* found = dynamic_cast<const VxBaseAttributeVector3D*>(setting(name));
    return found != nullptr ? found->value() : fallback;
}

void VxGraphComponent::sendBool(const std::string& output, bool value)
{
    // An unknown output name makes port answer null, which the container's emit drops without a
    // word. The other senders work alike.
    if (compound() != nullptr) {
        compound()->emitBool(this, port(output), value);
    }
}

void VxGraphComponent::sendFloat(const std::string& output, float value)
{
    if (compound() != nullptr) {
        compound()->emitFloat(this, port(output), value);
    }
}

void VxGraphComponent::sendVec2(const std::string& output, const engine::Vec2& value)
{
    if (compound() != nullptr) {
        compound()->emitVec2(this, port(output), value);
    }
}

void VxGraphComponent::sendVec3(const std::string& output, const engine::Vec3& value)
{
    if (compound() != nullptr) {
        compound()->emitVec3(this, port(output), value);
    }
}

void VxGraphComponent::sendComponent(const std::string& output, VxComponent* value)
{
    if (compound() != nullptr) {
        compound()->emitComponent(this, port(output), value);
    }
}

void VxGraphComponent::sendEntity(const std::string& output, VxEntityCc* value)
{
    if (compound() != nullptr) {
        compound()->emitEntity(this, port(output), value);
    }
}

void VxGraphComponent::sendValue(const std::string& output, JS::HandleValue value)
{
    if (compound() != nullptr) {
        compound()->emitValue(this, port(output), value);
    }
}
