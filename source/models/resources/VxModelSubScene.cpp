#include "models/resources/VxModelSubScene.h"

#include "core/VxModelController.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelSkeleton.h"

#include <functional>
#include <unordered_set>

VX_DEFINE_MODEL_CLASS(VxModelSubScene, VxModel)

std::shared_ptr<VxModel> createVxModelSubScene()
{
    return adoptModel(new VxModelSubScene("Sub Scene"));
}

namespace {

// Visits the entity tree from the root, depth first, parent before children,
// children in child order; an entity reached twice is visited once.
void forEachEntity(const std::shared_ptr<VxModelEntityAsset>& root,
                   const std::function<void(VxModelEntityAsset&)>& visit)
{
    std::unordered_set<const VxModel*> visited;
    std::vector<std::shared_ptr<VxModelEntityAsset>> pending{root};
    while (!pending.empty()) {
        std::shared_ptr<VxModelEntityAsset> entity = pending.back();
        pending.pop_back();
        if (!entity || !visited.insert(entity.get()).second) {
            continue;
        }
        visit(*entity);
        const std::vector<std::shared_ptr<VxModelEntityAsset>> children = entity->entityAssetChildren();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

VxModelSubScene::~VxModelSubScene()
{
    std::shared_ptr<VxModelEntityAsset> root = firstEntityAssetChild();
    // A root that another live model still holds (the source of a shallow
    // copy) is not this sub-scene's to take out of the store, nor are the
    // assets of its tree.
    if (!root || !root->parents().empty()) {
        return;
    }
    VxModelController* store = VxModelController::getInstance();
    store->removeModel(root);
    forEachEntity(root, [&](VxModelEntityAsset& entity) {
        if (std::shared_ptr<VxModelAsset> asset = entity.asset()) {
            store->removeModel(asset);
        }
    });
}

void VxModelSubScene::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy,
                                       bool silent)
{
    VxModel::copyChildrenFrom(source, deep, registerCopy, silent);
    if (!deep) {
        return;
    }
    forEachEntity(firstEntityAssetChild(), [&](VxModelEntityAsset& entity) {
        if (std::shared_ptr<VxModelAsset> asset = entity.asset()) {
            entity.setAsset(asset->clone(true, registerCopy));
        }
    });
}

std::vector<std::shared_ptr<VxModelEntityAsset>> VxModel::entityAssetChildren() const
{
    return childrenOfClass<VxModelEntityAsset>();
}

std::shared_ptr<VxModelEntityAsset> VxModel::firstEntityAssetChild() const
{
    return firstChildOfClass<VxModelEntityAsset>();
}

std::shared_ptr<VxModelSkeleton> VxModel::firstSkeletonChild() const
{
    return firstChildOfClass<VxModelSkeleton>();
}
