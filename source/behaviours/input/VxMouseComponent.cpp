/*
 * Registers the node as a mouse listener once it has its model.
 */
#include "behaviours/input/VxMouseComponent.h"

void VxMouseComponent::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    registerMouse(1);
}
