/*
 * Passes any true signal on to the owning entity as a removal request.
 */
#include "behaviours/action/VxComponentRemove.h"

#include "scene3d/entities/VxEntityCc.h"

void VxComponentRemove::receiveBool(VxComponent*, VxBaseAttribute*, bool value)
{
    VxEntityCc* entity = owningEntity();
    if (value && entity != nullptr) {
        entity->remove();
    }
}
