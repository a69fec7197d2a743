/*
 * Finds the owning entity and the scene afresh through the component's compound on each call;
 * neither is cached here.
 */
#include "behaviours/action/VxActionComponent.h"

#include "components/VxCompound.h"
#include "scene3d/entities/VxEntityCc.h"

// The cast gives null both for a missing compound and for one that is not an entity, so callers
// need a single null check.
VxEntityCc* VxActionComponent::owningEntity() const
{
    return dynamic_cast<VxEntityCc*>(compound());
}

VxScreenScene3D* VxActionComponent::containerScene() const
{
    return compound() != nullptr ? compound()->scene() : nullptr;
}
