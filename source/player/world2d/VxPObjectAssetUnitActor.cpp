/*
 * Makes the world object of an entity proxy: the constructor marks it as a unit with collision and
 * destroy types of zero, and each update runs the base update first, then resets its components.
 */
#include "player/world2d/VxPObjectAssetUnitActor.h"

#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectEntityProxy.h"

VxPObjectAsset* VxPObjectAssetUnitActor::create(const std::shared_ptr<VxModelObject>& model)
{
    if (!modelCast<VxModelObjectEntityProxy>(model))
        return nullptr;
    return new VxPObjectAssetUnitActor(model);
}

VxPObjectAssetUnitActor::VxPObjectAssetUnitActor(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeUnit);
    m_collisionType = 0;
    m_destroyType = 0;
}

void VxPObjectAssetUnitActor::update(float dt)
{
    VxPObjectAsset::update(dt);
    resetComponents();
}
