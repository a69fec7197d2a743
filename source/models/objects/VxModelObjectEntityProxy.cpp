/*
 * Shows a 3D asset entity as a 2D object by merging two attribute lists and borrowing the picture
 * of the entity's asset. Both methods look up the entity child on each call, so adding or removing
 * it changes their answers at once.
 */
#include "models/objects/VxModelObjectEntityProxy.h"

#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"

#include <array>

VX_DEFINE_MODEL_CLASS(VxModelObjectEntityProxy, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectEntityProxy()
{
    return adoptModel(new VxModelObjectEntityProxy(""));
}

namespace {

const std::array<const char*, 4> kPlacementNames = {"Name", "Position", "Rotation", "Scale"};

bool isPlacementName(const std::string& name)
{
    for (const char* placement : kPlacementNames) {
        if (name == placement) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<VxBaseAttribute*> VxModelObjectEntityProxy::attributes() const
{
    std::shared_ptr<VxModelEntityAsset> entity = firstEntityAssetChild();
    if (!entity) {
        return VxModelObjectAsset::attributes();
    }
    std::vector<VxBaseAttribute*> presented;
    for (const char* placement : kPlacementNames) {
        // A placement attribute the proxy lacks is skipped, so no null gets into the list.
        if (VxBaseAttribute* own = attribute(placement)) {
            presented.push_back(own);
        }
    }
    for (VxBaseAttribute* entityAttribute : entity->attributes()) {
        // An entity with "Name", "Scale" and "Asset" adds only "Asset", since the proxy's own
        // placement attributes stand for the others.
        if (!isPlacementName(entityAttribute->name())) {
            presented.push_back(entityAttribute);
        }
    }
    return presented;
}

// Ignores the proxy's own "Asset" reference, which the base version would read.
std::shared_ptr<VxModel> VxModelObjectEntityProxy::frameSource() const
{
    std::shared_ptr<VxModelEntityAsset> entity = firstEntityAssetChild();
    std::shared_ptr<VxModelAsset> entityAsset = entity ? entity->asset() : nullptr;
    return entityAsset ? entityAsset->frameSource() : nullptr;
}
