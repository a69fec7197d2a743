/*
 * Checks the model store and the typed queries on models: registering, finding by id or class,
 * changing ids, clearing, default names and the next free id. makeModel gives a model that has an
 * id but is not yet in the store, while addNewModel registers it too. A typed query matches the
 * exact class unless the kind form is asked for, which accepts subclasses as well. The store is
 * one shared instance whose models, last id and replaceOnLoad flag outlast a test, so the fixture
 * resets them before and after.
 */
#include "core/VxModelController.h"

#include "core/VxModelGeneralSettings.h"
#include "core/VxModelLoadState.h"
#include "core/attributes/VxAttributeUInt.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxModelScreenStart.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "models/screens/VxNodeUIStart.h"
#include "support/VxTestModel.h"

#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class VxModelControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // One test switches this off; left off, a later setId would keep the old id.
        store->replaceOnLoad = true;
        store->clearAllModels();
    }
    void TearDown() override
    {
        store->replaceOnLoad = true;
        store->clearAllModels();
    }

    VxModelController* store = VxModelController::getInstance();
};

} // namespace

// The exact query leaves out the purchase and powerup buttons, the kind query takes them in, and
// neither takes the image, which is there to be left out.
TEST_F(VxModelControllerTest, ExactAndKindQueriesOverButtons)
{
    auto button = addNewModel<VxModelObjectButton>();
    auto purchase = addNewModel<VxModelObjectButtonPurchase>();
    auto powerup = addNewModel<VxModelObjectButtonPowerup>();
    auto secondButton = addNewModel<VxModelObjectButton>();
    auto image = addNewModel<VxModelObjectImage>();

    EXPECT_EQ(rawPointers(store->getModelsOfClass<VxModelObjectButton>()),
              (std::vector<VxModel*>{button.get(), secondButton.get()}));
    const std::vector<VxModel*> kind = rawPointers(store->getModelsKindOf<VxModelObjectButton>());
    // Compared as sets, because the order between the classes is not part of the rule; the order
    // within one class is checked below.
    EXPECT_EQ(std::set<VxModel*>(kind.begin(), kind.end()),
              (std::set<VxModel*>{button.get(), secondButton.get(), purchase.get(), powerup.get()}));
    // Grouped by class: the two plain buttons are next to each other, in order.
    auto first = std::find(kind.begin(), kind.end(), button.get());
    // Both asserts come before the read of first + 1, which would otherwise run past the end if
    // the button were missing or last.
    ASSERT_NE(first, kind.end());
    ASSERT_NE(first + 1, kind.end());
    EXPECT_EQ(*(first + 1), secondButton.get());
    EXPECT_EQ(store->firstModelOfClass<VxModelObjectButton>(), button);
    EXPECT_EQ(store->firstModelOfClass<VxModelScreenStart>(), nullptr);
    EXPECT_TRUE(store->getModelsOfClass<VxModelScreen>().empty());
}

// The exact cast compares the class itself, the kind cast accepts the classes it counts as: a
// purchase button passes as button and as image, but not as powerup button. A failed cast and a
// null model both give null.
TEST_F(VxModelControllerTest, ExactCastRefusesSubclassesKindCastFollowsTheTree)
{
    std::shared_ptr<VxModel> purchase = makeModel<VxModelObjectButtonPurchase>();
    std::shared_ptr<VxModel> facebook = makeModel<VxModelObjectButtonFacebook>();
    EXPECT_EQ(modelCast<VxModelObjectButton>(purchase), nullptr);
    EXPECT_EQ(modelKindCast<VxModelObjectButton>(purchase), purchase);
    EXPECT_EQ(modelKindCast<VxModelObjectImage>(purchase), purchase);
    EXPECT_EQ(modelCast<VxModelObjectButtonPurchase>(purchase), purchase);
    EXPECT_EQ(modelKindCast<VxModelObjectButtonPowerup>(purchase), nullptr);
    // The social-network button is a link button underneath but not of its kind.
    EXPECT_EQ(modelKindCast<VxModelObjectButtonUrl>(facebook), nullptr);
    EXPECT_EQ(modelKindCast<VxModelObjectButton>(facebook), facebook);
    EXPECT_EQ(modelCast<VxModelObjectButton>(nullptr), nullptr);
    EXPECT_EQ(modelKindCast<VxModelObjectButton>(nullptr), nullptr);
    // A subclass has a hash of its own, which is what lets an exact query tell the two apart.
    EXPECT_NE(VxModelScreenScene::staticTypeHash(), VxModelScreen::staticTypeHash());
}

// A model of another class and an id that is not registered both give null, so a caller cannot
// tell the two cases apart.
TEST_F(VxModelControllerTest, GetModelAsCastsTheRegisteredModel)
{
    auto powerup = addNewModel<VxModelObjectAssetPowerup>();
    auto scene = addNewModel<VxModelScene>();
    auto circle = addNewModel<VxModelCircle>();
    EXPECT_EQ(store->getModelAs<VxModelObjectAsset>(powerup->id()), nullptr);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((store->getModelAs<VxModelObjectAsset, kKindCast>(powerup->id())), powerup);
    EXPECT_EQ(store->getModelAs<VxModelLevelSection>(scene->id()), nullptr);
    EXPECT_EQ((store->getModelAs<VxModelPolygon, kKindCast>(circle->id())), circle);
    EXPECT_EQ((store->getModelAs<VxModelPolygon, kKindCast>(scene->id())), nullptr);
    EXPECT_EQ((store->getModelAs<VxModelPolygon, kKindCast>(9999)), nullptr);
}

// Looking up id 0 finds nothing, before and after ids are handed out, so it can stand for no
// model.
TEST_F(VxModelControllerTest, IdsStartAtOneAndZeroIsNeverHandedOut)
{
    EXPECT_EQ(store->getModel(0), nullptr);
    addNewModel<VxModelAsset>();
    addNewModel<VxModelAsset>();
    store->clearAllModels();
    EXPECT_EQ(store->getModel(1), nullptr);
    // Clearing restarts the count: the two assets before it had used up the first ids, and the
    // next one gets 1 again.
    EXPECT_EQ(makeModel<VxModelAsset>()->id(), 1u);
    // The model with id 1 is already gone and was never registered, yet its number is not given
    // out again.
    EXPECT_EQ(makeModel<VxModelAsset>()->id(), 2u);
    EXPECT_EQ(store->getModel(0), nullptr);
}

// The first model keeps its place and the second is turned away without an exception, both from
// the lookup by id and from the class list.
TEST_F(VxModelControllerTest, ASecondModelWithARegisteredIdIsRefused)
{
    auto first = addNewModel<VxModelAsset>("first");
    auto second = makeModel<VxModelAsset>("second");
    second->setId(first->id());
    store->addModel(second, -1);
    EXPECT_EQ(store->getModel(first->id()), first);
    EXPECT_EQ(rawPointers(store->getModelsOfClass<VxModelAsset>()), (std::vector<VxModel*>{first.get()}));
    // Removing the unregistered one leaves the registered one in place.
    store->removeModel(second);
    EXPECT_EQ(store->getModel(first->id()), first);
    EXPECT_EQ(store->getModelsOfClass<VxModelAsset>().size(), 1u);
}

// The index is a position in the list of the model's class. Index 1 puts c between a and b; 7 is
// past the end of a list of three, so d goes last.
TEST_F(VxModelControllerTest, AddingAtAnIndexInsertsIntoTheClassList)
{
    auto a = addNewModel<VxModelAsset>("a");
    auto b = addNewModel<VxModelAsset>("b");
    auto c = makeModel<VxModelAsset>("c");
    auto d = makeModel<VxModelAsset>("d");
    store->addModel(c, 1);
    store->addModel(d, 7);
    EXPECT_EQ(rawPointers(store->getModelsOfClass<VxModelAsset>()),
              (std::vector<VxModel*>{a.get(), c.get(), b.get(), d.get()}));
}

// Registering a parent registers its children, and removing it takes out those that no other
// registered parent holds. "shared" has two parents and "own" has one, so they part ways when the
// first parent goes.
TEST_F(VxModelControllerTest, ChildrenFollowTheirParentInAndOut)
{
    auto parent = makeModel<VxModelAsset>("parent");
    auto other = makeModel<VxModelAsset>("other");
    auto shared = makeModel<VxModelAsset>("shared");
    auto own = makeModel<VxModelAsset>("own");
    parent->addChild(shared, true);
    parent->addChild(own, true);
    other->addChild(shared, true);

    store->addModel(parent, -1);
    EXPECT_EQ(store->getModel(shared->id()), shared);
    EXPECT_EQ(store->getModel(own->id()), own);

    // "shared" is already in the store at this point; adding its second parent has to accept that.
    store->addModel(other, -1);
    store->removeModel(parent);
    EXPECT_EQ(store->getModel(parent->id()), nullptr);
    EXPECT_EQ(store->getModel(own->id()), nullptr);
    EXPECT_EQ(store->getModel(shared->id()), shared) << "another registered parent still holds it";

    // With the last registered parent gone nothing holds "shared" in the store, though the test's
    // own pointer keeps the model alive.
    store->removeModel(other);
    EXPECT_EQ(store->getModel(shared->id()), nullptr);
}

// Changing the id of a registered model also moves its entry in the store: the old number is free
// and the class list still has the model once.
TEST_F(VxModelControllerTest, SetIdMovesARegisteredModel)
{
    auto model = addNewModel<VxModelAsset>();
    const std::uint32_t oldId = model->id();
    model->setId(500);
    EXPECT_EQ(store->getModel(oldId), nullptr);
    EXPECT_EQ(store->getModel(500), model);
    EXPECT_EQ(store->getModelsOfClass<VxModelAsset>().size(), 1u);

    // Without replace-on-load the model keeps its id and is found under the new one.
    store->replaceOnLoad = false;
    model->setId(600);
    EXPECT_EQ(model->id(), 500u);
    EXPECT_EQ(store->getModel(600), model);
    EXPECT_EQ(store->getModel(500), model);
}

// The local pointers keep the models alive past the clearing, so their ids can still be read and
// looked up in vain.
TEST_F(VxModelControllerTest, ClearingForgetsEverythingButTheFactory)
{
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    auto asset = addNewModel<VxModelAsset>();
    store->lastError = "Unable to load data";
    store->clearAllModels();
    EXPECT_EQ(store->getModel(asset->id()), nullptr);
    EXPECT_EQ(store->getModel(settings->id()), nullptr);
    EXPECT_TRUE(store->getModelsOfClass<VxModelAsset>().empty());
    EXPECT_TRUE(store->lastError.empty());
    // The next model made gets id 1.
    EXPECT_EQ(store->lastId, 0u);
    // The exact number of classes the factory knows; it changes with each class added to or
    // dropped from it.
    EXPECT_EQ(store->classFactory.size(), 135u);
    EXPECT_EQ(store->dataPath(), "data");
    EXPECT_EQ(store->loadState().className, "VxModelGeneralSettings");
    EXPECT_EQ(store->loadState().phase, 0);
    EXPECT_EQ(store->loadState().progress, 0);
    // A new settings instance replaces the forgotten one.
    EXPECT_NE(VxModelGeneralSettings::shared(), settings);
}

TEST_F(VxModelControllerTest, GeneralSettingsAreOneRegisteredInstance)
{
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    EXPECT_EQ(store->getModel(settings->id()), settings);
    EXPECT_EQ(store->firstModelOfClass<VxModelGeneralSettings>(), settings);
    // Even a deep, registered clone gives back the same instance, and so does the create function,
    // so no second settings object comes about.
    EXPECT_EQ(settings->clone(true, true), settings);
    EXPECT_EQ(createVxModelGeneralSettings(), settings);
    EXPECT_TRUE(settings->isKindOf(VxModel::staticTypeHash()));
    EXPECT_FALSE(settings->isKindOf(VxModelCompound::staticTypeHash()));

    VxModelGeneralSettings::resetShared();
    // Resetting also takes the instance out of the store. The local pointer still holds the old
    // one, so a new instance cannot have the same address and the last check is sound.
    EXPECT_EQ(store->getModel(settings->id()), nullptr);
    VxModelGeneralSettings::resetShared(); // nothing left to reset
    EXPECT_NE(VxModelGeneralSettings::shared(), settings);
}

// A default name takes the lowest number not used by a registered node of the same class: with 1
// and 3 taken the next is 2, not 4. A name passed in is used as given.
TEST_F(VxModelControllerTest, NodeDefaultNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(createVxNodeScene()->name(), "New World 1");
    // Made but not registered: does not count.
    EXPECT_EQ(createVxNodeScene()->name(), "New World 1");

    addNewModel<VxNodeScene>("New World 1");
    addNewModel<VxNodeScene>("New World 3");
    EXPECT_EQ(createVxNodeScene()->name(), "New World 2");
    EXPECT_EQ(makeModel<VxNodeScene>("Given")->name(), "Given");

    // Start nodes do not count for UI nodes, and UI nodes not for worlds.
    addNewModel<VxNodeUIStart>("New UI 1");
    EXPECT_EQ(createVxNodeUIStart()->name(), "New UI 1");
    EXPECT_EQ(createVxNodeUI()->name(), "New UI 1");
    addNewModel<VxNodeUI>("New UI 1");
    // The start node registered as "New UI 1" did not count, but the plain UI node of that name
    // does, also for a new start node, which therefore gets 2.
    EXPECT_EQ(createVxNodeUIStart()->name(), "New UI 2");
    EXPECT_EQ(createVxNodeScene()->name(), "New World 2");
}

TEST_F(VxModelControllerTest, CreatePolygonRegistersANewPolygon)
{
    // Read before the call, since making the polygon moves lastId on.
    const std::uint32_t next = store->lastId + 1;
    std::shared_ptr<VxModelPolygon> polygon = store->createPolygon();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->id(), next);
    EXPECT_EQ(polygon->className(), "VxModelPolygon");
    EXPECT_EQ(store->getModel(next), polygon);
}

// Settling works lastId out from the "Last ID" stored in the settings and the largest id in the
// store, so that models made afterwards do not get a number in use.
TEST_F(VxModelControllerTest, SettleLastIdTakesTheLargerOfLastIdAndTheLargestRegisteredId)
{
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    auto model = addNewModel<VxModelAsset>();
    model->setId(900);
    addNewModel<VxModelAsset>();
    store->settleLastId();
    EXPECT_EQ(store->lastId, 900u);
    EXPECT_EQ(makeModel<VxModelAsset>()->id(), 901u);

    // The settings' "Last ID".
    auto* lastId = static_cast<VxAttributeUInt*>(settings->attribute("Last ID"));
    // The stored 5 loses to the registered 900 and 2000 wins over it, so the next ids are 901 and
    // 2001. Settling can also lower lastId: the model made above had 901 but was never registered,
    // so the first pass goes back to 900.
    for (std::uint32_t stored : {5u, 2000u}) {
        lastId->setValue(stored, true);
        store->settleLastId();
        EXPECT_EQ(store->lastId, std::max<std::uint32_t>(stored, 900u));
        const std::uint32_t next = makeModel<VxModelAsset>()->id();
        EXPECT_EQ(store->getModel(next), nullptr) << "a new model's id is free";
    }
}

// findParentOfClass looks through the parents, while parentAs looks at the first one only. The
// child has the scene as its first parent and the screen as its second, so the screen is found by
// the former and not by the latter.
TEST_F(VxModelControllerTest, TypedQueriesOfAModel)
{
    auto scene = makeModel<VxModelScene>();
    auto screen = makeModel<VxModelScreenScene>();
    auto child = makeModel<VxModelObjectAssetPowerup>();
    auto asset = makeModel<VxModelAsset>();
    scene->addChild(child, true);
    screen->addChild(child, true);
    scene->addChild(asset, true);

    EXPECT_EQ(child->findParentOfClass<VxModelScreenScene>(), screen);
    // The screen's class derives from VxModelScreen, so the exact query misses it and the kind
    // query below finds it.
    EXPECT_EQ(child->findParentOfClass<VxModelScreen>(), nullptr);
    EXPECT_EQ((child->findParentOfClass<VxModelScreen, kKindCast>()), screen);
    EXPECT_EQ(child->parentAs<VxModelScene>(), scene);
    EXPECT_EQ(child->parentAs<VxModelScreenScene>(), nullptr);
    EXPECT_EQ((child->parentAs<VxModelCompound, kKindCast>()), scene);
    // The only asset object here is of a subclass, the powerup, so the exact query gives an empty
    // list and not an error.
    EXPECT_TRUE(scene->childrenOfClass<VxModelObjectAsset>().empty());
    EXPECT_EQ(rawPointers(scene->childrenOfClass<VxModelObjectAsset, kKindCast>()),
              (std::vector<VxModel*>{child.get()}));
    EXPECT_EQ(scene->firstChildOfClass<VxModelAsset>(), asset);
    EXPECT_EQ(scene->firstChildOfClass<VxModelScreen>(), nullptr);
    EXPECT_EQ(asset->parentAs<VxModelScene>(), scene);
}
