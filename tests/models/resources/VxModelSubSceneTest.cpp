/*
 * Checks what cloning and destroying a sub-scene does to its entities, their assets and the global
 * model store. The fixture registers a small tree in which three entities share one asset. A
 * shallow clone shares that tree, while a deep clone gets its own entities, each with its own
 * registered asset and no overrides. Destroying a sub-scene must clear from the store what
 * belonged to it and leave alone what another sub-scene still holds. registered() is the probe
 * used throughout for the state of the store.
 */
#include "models/resources/VxModelSubScene.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelSkeleton.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Entity = std::shared_ptr<VxModelEntityAsset>;

// A sub-scene whose root entity has two child entities, all three showing
// one asset; the first child carries one override.
class VxModelSubSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        store = VxModelController::getInstance();
        store->clearAllModels();
        setCollectingKeys(false);
        installStandardKeys({"overrides"});
        asset = createVxModelAsset();
        // Only the asset and, at the end, the sub-scene are added explicitly. The tests expect
        // root and left to be registered as well.
        store->addModel(asset, -1);
        subScene = std::static_pointer_cast<VxModelSubScene>(createVxModelSubScene());
        root = entity("Root");
        left = entity("Left");
        right = entity("Right");
        subScene->addChild(root, true);
        root->addChild(left, true);
        root->addChild(right, true);
        // Only the left entity gets an override, so a clone that keeps or loses it can be told by
        // looking at one entity.
        giveOverride(*left, "vx_7_Speed");
        store->addModel(subScene, -1);
    }
    // The store is global and would otherwise keep these models beyond the test.
    void TearDown() override { store->clearAllModels(); }

    Entity entity(const std::string& name)
    {
        auto made = std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset());
        made->setName(name);
        // The same asset goes to each entity made here, which is what lets a test see whether a
        // clone shares it or gets its own.
        made->setAsset(asset);
        return made;
    }
    // Reads an attributes record that declares one float override.
    static void giveOverride(VxModelEntityAsset& target, const std::string& name)
    {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("overrides"));
            // The entry "overrides" is found by its key id, but the keys inside a declaration are
            // plain strings.
            p.pack_array(1);
            p.pack_map(4);
            p.pack(std::string("name"));
            p.pack(name);
            p.pack(std::string("className"));
            p.pack(std::string("VxAttributeFloat"));
            p.pack(std::string("hasVariance"));
            p.pack(true);
            p.pack(std::string("hasEmpty"));
            p.pack(false);
        });
        // Afterwards the target lists the override and also has an attribute of the given name.
        target.unpackAttributes(VxPackContext::fromObject(record.get()));
    }
    // The entities of a copy's tree: root, then its children in order.
    static std::vector<Entity> tree(const std::shared_ptr<VxModel>& model)
    {
        // The model must have a root entity, as it is used without a check. For clones of the
        // fixture's tree, index 0 is the root, 1 the copy of left and 2 the copy of right. Deeper
        // levels are not followed.
        std::vector<Entity> entities{model->firstEntityAssetChild()};
        std::vector<Entity> children = entities[0]->entityAssetChildren();
        entities.insert(entities.end(), children.begin(), children.end());
        return entities;
    }
    bool registered(const std::shared_ptr<VxModel>& model) const
    {
        // Comparing the pointer as well as the id means that another model stored under the same
        // id does not count. A null model is simply not registered.
        return model && store->getModel(model->id()) == model;
    }

    VxModelController* store = nullptr;
    std::shared_ptr<VxModel> asset;
    std::shared_ptr<VxModelSubScene> subScene;
    // These references keep the entities alive whatever the store does, so a test can still ask
    // about them after a removal.
    Entity root, left, right;
};

} // namespace

TEST_F(VxModelSubSceneTest, ShallowCloneSharesEntitiesAndAssets)
{
    std::shared_ptr<VxModel> copy = subScene->clone(false, false);
    ASSERT_EQ(tree(copy).size(), 3u);
    for (const Entity& entity : tree(copy)) {
        EXPECT_EQ(entity->asset(), asset);
    }
    // The very same root is shared, not an equal one, so the override on left must also survive
    // the cloning.
    EXPECT_EQ(copy->firstEntityAssetChild(), root);
    EXPECT_EQ(left->overrides().size(), 1u);

    // The source still holds the shared root: destroying the copy leaves the
    // store as it was.
    copy.reset();
    for (const std::shared_ptr<VxModel>& shared :
         {asset, std::shared_ptr<VxModel>(root), std::shared_ptr<VxModel>(left)}) {
        EXPECT_TRUE(registered(shared));
    }
}

TEST_F(VxModelSubSceneTest, DeepCloneGivesEveryEntityItsOwnAssetAndDropsOverrides)
{
    std::shared_ptr<VxModel> copy = subScene->clone(true, true);
    std::vector<Entity> entities = tree(copy);
    ASSERT_EQ(entities.size(), 3u);
    // Collects the distinct assets: three entries for three entities prove that no two of them
    // share a cloned asset.
    std::set<VxModel*> assets;
    for (const Entity& entity : entities) {
        ASSERT_NE(entity->asset(), nullptr);
        EXPECT_NE(entity->asset(), asset);
        EXPECT_TRUE(registered(entity->asset()));
        assets.insert(entity->asset().get());
        EXPECT_TRUE(entity->overrides().empty());
    }
    EXPECT_EQ(assets.size(), 3u);
    // Index 1 is the copy of left. The override's attribute has to go too, not just its entry in
    // the list.
    EXPECT_FALSE(entities[1]->hasAttribute("vx_7_Speed"));
    // The source is untouched.
    EXPECT_EQ(left->asset(), asset);
    EXPECT_TRUE(left->hasAttribute("vx_7_Speed"));
    EXPECT_EQ(left->overrides().size(), 1u);
}

TEST_F(VxModelSubSceneTest, DestroyingADeepCloneTakesItsRootAndAssetsOutOfTheStore)
{
    std::shared_ptr<VxModel> copy = subScene->clone(true, true);
    ASSERT_TRUE(registered(copy));
    // The entities and assets are held here, so they still exist after the copy is gone and can be
    // looked up in the store.
    std::vector<Entity> entities = tree(copy);
    std::vector<std::shared_ptr<VxModel>> assets;
    for (const Entity& entity : entities) {
        assets.push_back(entity->asset());
    }
    ASSERT_TRUE(registered(entities[0]));

    // The store lets go first and then the local pointer. Only when both have done so can the
    // sub-scene be destroyed and its clean-up run.
    store->removeModel(copy);
    copy.reset();
    EXPECT_FALSE(registered(entities[0]));
    for (const std::shared_ptr<VxModel>& cloned : assets) {
        EXPECT_FALSE(registered(cloned));
    }
    // Removing a model from the store also takes out the children that no
    // other registered model holds: the child entities go with their root.
    EXPECT_FALSE(registered(entities[1]));
    EXPECT_FALSE(registered(entities[2]));
    // The clone was made from these, so they show that the clean-up reaches only the clone's own
    // models.
    for (const std::shared_ptr<VxModel>& original :
         {std::shared_ptr<VxModel>(subScene), asset, std::shared_ptr<VxModel>(root), std::shared_ptr<VxModel>(left)}) {
        EXPECT_TRUE(registered(original));
    }
}

TEST_F(VxModelSubSceneTest, DestroyingAnUnregisteredSubSceneCleansTheStoreToo)
{
    auto loose = std::static_pointer_cast<VxModelSubScene>(createVxModelSubScene());
    Entity looseRoot = entity("Loose");
    loose->addChild(looseRoot, true);
    // The root is registered by hand while its sub-scene never is, so the clean-up has to come
    // from the destruction and not from a removal.
    store->addModel(looseRoot, -1);
    loose.reset();
    EXPECT_FALSE(registered(looseRoot));
    // The shared asset goes along with the loose root that shows it, even though the fixture's
    // entities show it as well.
    EXPECT_FALSE(registered(asset));
}

TEST_F(VxModelSubSceneTest, EntitiesWithoutAssetsAndSubScenesWithoutRootAreFine)
{
    // With one asset missing, the clone must pass over that entity and still give the others their
    // own assets.
    right->setAsset(nullptr);
    std::shared_ptr<VxModel> copy = subScene->clone(true, false);
    EXPECT_EQ(tree(copy)[2]->asset(), nullptr);
    EXPECT_NE(tree(copy)[1]->asset(), asset);

    auto empty = std::static_pointer_cast<VxModelSubScene>(createVxModelSubScene());
    EXPECT_EQ(empty->firstEntityAssetChild(), nullptr);
    // A deep clone of a sub-scene without a root succeeds and has no children either.
    EXPECT_EQ(empty->clone(true, true)->children().size(), 0u);
    // With no root there is nothing to take out, so the store keeps the fixture's asset.
    empty.reset();
    EXPECT_TRUE(registered(asset));
}

TEST_F(VxModelSubSceneTest, SkeletonIsTheFirstSkeletonChildWherever)
{
    EXPECT_EQ(subScene->firstSkeletonChild(), nullptr);
    auto skeleton = createVxModelSkeleton();
    auto second = createVxModelSkeleton();
    // The skeletons are added after the root entity, so the search has to go past a child of
    // another kind. With two skeletons the one added earlier is returned.
    subScene->addChild(skeleton, true);
    subScene->addChild(second, true);
    EXPECT_EQ(subScene->firstSkeletonChild(), skeleton);
    // The entity search is just as selective and is not disturbed by the new children.
    EXPECT_EQ(subScene->firstEntityAssetChild(), root);
}

TEST_F(VxModelSubSceneTest, KindTestAcceptsOnlyItselfAndTheModel)
{
    EXPECT_EQ(subScene->className(), "VxModelSubScene");
    EXPECT_EQ(subScene->name(), "Sub Scene");
    EXPECT_TRUE(subScene->isKindOf(VxModelSubScene::staticTypeHash()));
    EXPECT_TRUE(subScene->isKindOf(VxModel::staticTypeHash()));
    // VxModelCompound is among the refused types, unlike for model objects, which count as
    // compounds.
    for (std::uint32_t other : {VxModelCompound::staticTypeHash(), VxModelSkeleton::staticTypeHash(),
                                VxModelEntityAsset::staticTypeHash(), VxModelAsset::staticTypeHash()}) {
        EXPECT_FALSE(subScene->isKindOf(other));
    }
}
