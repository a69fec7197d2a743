/*
 * Answers an object's frame, shape and sound questions by forwarding them to the asset its "Asset"
 * attribute refers to. The reference is resolved afresh on each call, so a new asset set through
 * setAsset() shows at the next question and nothing has to be refreshed.
 */
#include "models/objects/VxModelObjectAsset.h"

#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAsset, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectAsset()
{
    return adoptModel(new VxModelObjectAsset(""));
}

VxModelObjectAsset::VxModelObjectAsset(const std::string& name)
    : VxModelObject(name), m_asset(new VxAttributeAsset("Asset", this))
{
}

VxModelObjectAsset::VxModelObjectAsset(const VxModelObjectAsset& source)
    : VxModelObject(source), m_asset(boundAttribute<VxAttributeAsset>(*this, "Asset"))
{
}

std::shared_ptr<VxModel> VxModelObjectAsset::frameSource() const
{
    std::shared_ptr<VxModelAsset> placed = valueOf(m_asset);
    return placed ? placed->frameSource() : nullptr;
}

std::shared_ptr<VxModel> VxModelObjectAsset::collisionShape() const
{
    std::shared_ptr<VxModelAsset> placed = valueOf(m_asset);
    return placed ? placed->collisionShape() : nullptr;
}

// This level has no sound to offer; the power-up and unit objects override it with their asset's
// sound.
std::shared_ptr<VxModel> VxModelObjectAsset::idleSound() const
{
    return nullptr;
}

std::shared_ptr<VxModel> VxModelObjectAsset::asset() const
{
    return valueOf(m_asset);
}

void VxModelObjectAsset::setAsset(const std::shared_ptr<VxModel>& asset)
{
    if (m_asset) {
        // The kind cast turns a model that is no asset into null, which is then stored as the
        // empty reference.
        m_asset->setValue(modelKindCast<VxModelAsset>(asset), false);
    }
}

bool VxModelObjectAsset::hasCollisionShape() const
{
    std::shared_ptr<VxModelAsset> placed = valueOf(m_asset);
    if (!placed) {
        return false;
    }
    // The object's own scale goes into the test, so the answer depends on the object as well as on
    // the asset.
    const engine::Vec2 scale = scaleAt(0, 0);
    return placed->hasValidCollisionShape(scale.x, scale.y);
}
