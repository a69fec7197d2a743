/*
 * Gives component models their identity, the start test for flags that are also ports, and the
 * search for component children.
 */
#include "models/components/VxModelComponent.h"

#include "core/attributes/VxAttributeBool.h"

VX_DEFINE_MODEL_CLASS(VxModelComponent, VxModel)

bool VxModelComponent::isOnAtStart(const VxAttributeBool* port)
{
    return port && port->connections().empty() && port->value();
}

std::vector<std::shared_ptr<VxModelComponent>> VxModel::childComponents() const
{
    return childrenOfClass<VxModelComponent, kKindCast>();
}
