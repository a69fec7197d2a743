// The action nodes that act on entities, in the containers of test asset
// entities of a running scene.

#include "behaviours/action/VxComponentAttraction.h"
#include "behaviours/action/VxComponentSpawner.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelController.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/screens/VxModelLevelSection.h"
#include "scene3d/VxScene3DFixture.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"
#include "support/VxRecordingComponent.h"
#include "support/VxTestComponentModel.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;

namespace {

// Seconds per frame passed to the updates. The attraction cases expect whole steps of (1, 0.5, 0)
// per update, so a move there doesn't scale with this value.
constexpr float kStep = 1.0f / 60.0f;

// Runs the body with stderr redirected and returns the text written meanwhile. Google Test allows
// one stderr capture at a time, so a body must not call this again.
std::string captured(const std::function<void()>& body)
{
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

// A running scene "World" whose asset entities hold the action nodes; the
// nodes' outputs lead to recording components.
class EntityActions : public VxScene3DFixture {
protected:
    // Starts each test from an empty model store and a new script controller. The order matters:
    // the old controller goes first, then the folder is set, and only then does getInstance make a
    // new one, which so finds the folder in place.
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        VxScriptController::destroyInstance();
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        // Called only to create the instance. The returned text is dropped, so start-up output
        // doesn't show in the test log.
        captured([] { VxScriptController::getInstance(); });
        // From here on, a container that holds a VxTestComponentModel builds a recording component
        // for it. TearDown takes the creator out again.
        setComponentCreator(VxTestComponentModel::staticTypeHash(), VxRecordingComponent::create);
        VxRecordingComponent::record().clear();
        world = sceneModel("World");
    }
    void TearDown() override
    {
        // The base fixture goes first, while the creator, the script controller and the stored
        // models that a running scene may still use are in place.
        VxScene3DFixture::TearDown();
        // Takes away the fixed draw set by the attraction test, so that later tests don't get it.
        VxRandom::setSource({});
        setComponentCreator(VxTestComponentModel::staticTypeHash(), nullptr);
        VxRecordingComponent::record().clear();
        VxScriptController::destroyInstance();
        VxScriptController::setStartupScriptFolder("");
        VxModelController::getInstance()->clearAllModels();
    }

    // An asset entity of the world at the node position holding the
    // component models.
    std::shared_ptr<VxModelEntityAsset> holder(const std::string& name, const engine::Vec3& position,
                                               const std::vector<std::shared_ptr<VxModel>>& components)
    {
        // The components are children of the asset, not of the entity. The asset has a name of its
        // own, which the attraction test expects in the log.
        auto asset = makeModel<VxModelAsset>(name + " asset");
        for (const std::shared_ptr<VxModel>& component : components) {
            asset->addChild(component, true);
        }
        auto entity = child<VxModelEntityAsset>(world, name);
        entity->setAsset(asset);
        // Callers give node units while the model keeps model units, hence the division. A holder
        // placed at x = 10 is stored as 10 / kNodeUnitsPerModelUnit and its node reads 10 again.
        entity->setPosition(position * (1.0f / VxEntityCc::kNodeUnitsPerModelUnit));
        return entity;
    }
    // The running scene after its first frame.
    VxScreenScene3D* begin()
    {
        // The world has to be complete before this call. The tests rely on nothing being pending
        // after the first update, since they count pendingEntities from zero.
        scene = start(world);
        scene->update(kStep);
        return scene;
    }
    // Finds the running component built for a model. The entity's node is itself the container, so
    // a missing node and a node that isn't a VxCompound both give null, which the callers or
    // fire() check. Valid only after begin().
    VxComponent* componentOf(const std::shared_ptr<VxModel>& entity, const std::shared_ptr<VxModel>& model)
    {
        auto* container = dynamic_cast<VxCompound*>(entityOf(scene, entity));
        return container != nullptr ? container->componentForModel(model) : nullptr;
    }
    // Delivers a bool to the named input as a link would, but with no sender. The assertion leaves
    // only this function: on a null component the failure is recorded and the calling test goes
    // on.
    static void fire(VxComponent* component, const std::string& input, bool value = true)
    {
        ASSERT_NE(component, nullptr);
        component->receiveBool(nullptr, component->model()->attribute(input), value);
    }
    // The name must be that of a string attribute of the model, as the result of the cast is used
    // unchecked. setFloat asks the same for float attributes.
    static void setText(const std::shared_ptr<VxModel>& model, const std::string& name, const std::string& text)
    {
        dynamic_cast<VxAttributeString*>(model->attribute(name))->setValue(text, true);
    }
    static void setFloat(const std::shared_ptr<VxModel>& model, const std::string& name, float value)
    {
        dynamic_cast<VxAttributeFloat*>(model->attribute(name))->setValue(value, true);
    }
    // The tolerance absorbs rounding from the unit conversion and from normalised directions.
    static bool near(const engine::Vec3& a, const engine::Vec3& b) { return (a - b).length() < 1e-3f; }

    std::shared_ptr<VxModelScene> world;
    // Null until begin() is called; componentOf reads it.
    VxScreenScene3D* scene = nullptr;
};

} // namespace

// Removal has two stages: the signal marks the node at once, and the next update takes it off the
// scene's list.
TEST_F(EntityActions, RemoveTakesItsEntityOutInTheNextFrame)
{
    auto remove = makeModel<VxModelComponentRemove>("Remove");
    auto entity = holder("Doomed", engine::Vec3(), {remove});
    // This second node sits in the scene itself instead of in an entity's asset, so it has no
    // entity to take out.
    auto own = makeModel<VxModelComponentRemove>("Scene remove");
    world->addChild(own, true);
    begin();
    VxEntityCc* node = entityOf(scene, entity);
    ASSERT_NE(node, nullptr);
    // A false signal must leave the entity alone; the check for it follows after the scene's own
    // node has fired too.
    fire(componentOf(entity, remove), "Enabled", false);
    // In the scene's own container there is nothing to remove.
    fire(scene->componentForModel(own), "Enabled");
    EXPECT_FALSE(node->isRemoved());
    fire(componentOf(entity, remove), "Enabled");
    EXPECT_TRUE(node->isRemoved());
    EXPECT_TRUE(listed(scene, node));
    scene->update(kStep);
    EXPECT_EQ(entityOf(scene, entity), nullptr);
}

// A section's id makes the spawner build every entity in the section, sending each through
// "Object" before it builds the next.
TEST_F(EntityActions, SpawnerBuildsASectionsEntitiesEachSentBeforeTheNext)
{
    auto section = addNewModel<VxModelLevelSection>("Section");
    for (const char* name : {"first", "second", "third"}) {
        section->addChild(makeModel<VxModelEntityLabel>(name), true);
    }
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    // The id is read from the leading digits: the blank before it is skipped and the words after
    // it are ignored.
    setText(spawner, "Spawn Asset", " " + std::to_string(section->id()) + " and more");
    auto recorder = VxTestComponentModel::make("Object");
    spawner->attribute("Object")->connect(recorder->in, true);
    auto entity = holder("Spawning", engine::Vec3(), {spawner, recorder});
    begin();
    std::vector<std::string> built;
    auto* object = dynamic_cast<VxRecordingComponent*>(componentOf(entity, recorder));
    ASSERT_NE(object, nullptr);
    // Runs inside the spawner's send, so it sees the pending list as it is at that moment. Were
    // all three built before the first send, each call would note "third of 3".
    object->reaction = [&](VxRecordingComponent&, VxBaseAttribute*) {
        const VxEntityCc* last = scene->pendingEntities().back().entity;
        built.push_back(last->model()->name() + " of " + std::to_string(scene->pendingEntities().size()));
    };
    fire(componentOf(entity, spawner), "Enabled");
    EXPECT_THAT(built, ElementsAre("first of 1", "second of 2", "third of 3"));
    scene->update(kStep);
    // Once the update has taken in the pending entities, all three must be listed and be direct
    // children of the scene. Their order is not checked.
    for (const char* name : {"first", "second", "third"}) {
        bool found = false;
        for (VxEntityCc* listedEntity : scene->entities()) {
            found = found || (listedEntity->model()->name() == name && listedEntity->getParent() == scene);
        }
        EXPECT_TRUE(found) << name;
    }
}

// Each signal makes an entity model of its own around the one shared asset, and the store holds
// that model only as long as its entity lives.
TEST_F(EntityActions, SpawnerRegistersANewEntityModelPerAssetSpawnAndDropsItWithTheEntity)
{
    auto actor = addNewModel<VxModelAssetUnitActor>("Runner");
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    setText(spawner, "Spawn Asset", std::to_string(actor->id()));
    auto entity = holder("Spawning", engine::Vec3(), {spawner});
    begin();
    VxModelController* store = VxModelController::getInstance();
    // Counted after begin(), so the models of the running scene belong to the baseline.
    const std::size_t modelsBefore = store->allModels().size();
    VxComponent* node = componentOf(entity, spawner);
    fire(node, "Enabled");
    fire(node, "Enabled");
    ASSERT_EQ(scene->pendingEntities().size(), 2u);
    // These copies keep both models alive to the end of the test. The count can therefore return
    // to the baseline only if the store itself lets them go, not because a last reference ended.
    const std::shared_ptr<VxModel> first = scene->pendingEntities()[0].entity->model();
    const std::shared_ptr<VxModel> second = scene->pendingEntities()[1].entity->model();
    EXPECT_NE(first, second);
    EXPECT_EQ(store->getModel(first->id()), first);
    EXPECT_EQ(store->getModel(second->id()), second);
    EXPECT_EQ(store->allModels().size(), modelsBefore + 2);
    EXPECT_EQ(std::static_pointer_cast<VxModelEntityAsset>(first)->asset(), actor);

    // An endless spawner leaves the store as it found it.
    scene->update(kStep);
    // Each round marks the earlier spawns, adds one and updates, so few are alive at once. If the
    // store kept the models, the count would end about 10000 too high.
    for (int round = 0; round < 10000; ++round) {
        for (VxEntityCc* spawned : scene->entities()) {
            // The holder must stay: its container owns the spawner component that node points to.
            if (spawned->model() != entity) {
                spawned->remove();
            }
        }
        fire(node, "Enabled");
        scene->update(kStep);
    }
    // The last round's spawn is still listed and needs one more pass and update before the counts
    // can match.
    for (VxEntityCc* spawned : scene->entities()) {
        if (spawned->model() != entity) {
            spawned->remove();
        }
    }
    scene->update(kStep);
    EXPECT_EQ(store->allModels().size(), modelsBefore);
    // Only the entity models go. The asset they shared stays registered for further spawns.
    EXPECT_EQ(store->getModel(actor->id()), actor);
}

// Two kinds of failure are told apart: text that gives no id is logged, while a readable id that
// leads to nothing spawnable is passed over silently. Neither adds a model to the store.
TEST_F(EntityActions, SpawnerWithoutAUsableAssetIdSpawnsNothing)
{
    auto plain = addNewModel<VxModelAsset>("Plain asset");
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    auto entity = holder("Spawning", engine::Vec3(), {spawner});
    begin();
    const std::size_t modelsBefore = VxModelController::getInstance()->allModels().size();
    struct Case {
        std::string text;
        bool logged;
    };
    // 99999999999 is too large for 32 bits and -3 has a sign, so both count as no id. The plain
    // asset's id and 4000000 can be read, so they give no log line although nothing spawns.
    const Case cases[] = {
        {"abc", true},     {"", true}, {"99999999999", true}, {"-3", true}, {std::to_string(plain->id()), false},
        {"4000000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setText(spawner, "Spawn Asset", c.text);
        const std::string log = captured([&] { fire(componentOf(entity, spawner), "Enabled"); });
        EXPECT_TRUE(scene->pendingEntities().empty());
        EXPECT_EQ(log.find("[VxComponentSpawner] no asset id in: " + c.text + "\n") != std::string::npos, c.logged)
            << log;
    }
    EXPECT_EQ(VxModelController::getInstance()->allModels().size(), modelsBefore);
    // Digits count up to the first other character, so " 12ab" gives 12. The limit is 2^32 − 1 =
    // 4294967295; one more gives no id instead of wrapping round to 0.
    EXPECT_EQ(VxComponentSpawner::assetId(" 12ab"), 12u);
    EXPECT_EQ(VxComponentSpawner::assetId("4294967295"), 4294967295u);
    EXPECT_FALSE(VxComponentSpawner::assetId("4294967296"));
}

// Linking changes the parent but not the place in the world, so the local position has to be
// worked out anew.
TEST_F(EntityActions, LinkerKeepsTheWorldPlaceUnderItsEntityAndRefusesACycle)
{
    auto linker = makeModel<VxModelComponentLinker>("Linker");
    auto base = holder("Base", engine::Vec3(4.0f, 0.0f, 0.0f), {linker});
    auto loose = holder("Loose", engine::Vec3(10.0f, 0.0f, 0.0f), {});
    begin();
    VxEntityCc* baseNode = entityOf(scene, base);
    VxEntityCc* looseNode = entityOf(scene, loose);
    VxComponent* node = componentOf(base, linker);
    ASSERT_NE(node, nullptr);
    node->receiveEntity(nullptr, linker->attribute("Object"), looseNode);
    EXPECT_EQ(looseNode->getParent(), baseNode);
    // The position is now relative to the base: 10 − 4 = 6.
    EXPECT_TRUE(near(looseNode->getPosition3D(), engine::Vec3(6.0f, 0.0f, 0.0f)));
    // Elements 12 to 14 of the matrix hold the translation. It must still be 4 + 6 = 10, where the
    // entity stood before linking.
    const engine::Mat4 world = looseNode->getNodeToWorldTransform();
    EXPECT_TRUE(near(engine::Vec3(world.m[12], world.m[13], world.m[14]), engine::Vec3(10.0f, 0.0f, 0.0f)));

    // Its own entity, or an ancestor of it, would make a cycle.
    const std::string log = captured([&] {
        // The node's own entity is refused and a null entity is ignored. The two calls together
        // may write just one line, and the base keeps the scene as its parent.
        node->receiveEntity(nullptr, linker->attribute("Object"), baseNode);
        node->receiveEntity(nullptr, linker->attribute("Object"), nullptr);
    });
    EXPECT_EQ(baseNode->getParent(), scene);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// The link is made while the entity is still pending, and the update that lists it must not move
// it back under the scene.
TEST_F(EntityActions, ASpawnedEntityLinkedWhilePendingStaysUnderTheLinkersEntity)
{
    auto actor = addNewModel<VxModelAssetUnitActor>("Runner");
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    setText(spawner, "Spawn Asset", std::to_string(actor->id()));
    auto linker = makeModel<VxModelComponentLinker>("Linker");
    // With this link the linker runs inside the spawner's send, so the new entity has its parent
    // before fire() returns.
    spawner->attribute("Object")->connect(linker->attribute("Object"), true);
    auto base = holder("Base", engine::Vec3(4.0f, 0.0f, 0.0f), {spawner, linker});
    begin();
    fire(componentOf(base, spawner), "Enabled");
    ASSERT_EQ(scene->pendingEntities().size(), 1u);
    VxEntityCc* spawned = scene->pendingEntities().front().entity;
    EXPECT_EQ(spawned->getParent(), entityOf(scene, base));
    scene->update(kStep);
    EXPECT_EQ(spawned->getParent(), entityOf(scene, base));
    EXPECT_TRUE(listed(scene, spawned));
    // The spawned entity stood at the world's origin and the base at x = 4, so its local x is 0 −
    // 4 = −4.
    EXPECT_TRUE(near(spawned->getPosition3D(), engine::Vec3(-4.0f, 0.0f, 0.0f)));
}

// Covers the start direction, the turn toward the target, the on/off switch and the loss of the
// target, in a new scene for each case.
TEST_F(EntityActions, AttractionStepsTowardItsTargetAndStopsWhenTheTargetGoes)
{
    struct Case {
        float speed, magnitude;
        // The value returned for every random draw. In these cases 32767 starts the mover toward
        // +x and 0 toward −x.
        int draw;
        engine::Vec3 afterTwo; // the mover's position after two updates
    };
    // Target at (0, 0, 0), mover at (10, 0, 0).
    const Case cases[] = {
        // Never turns: two steps of (1, 0.5, 0).
        {1.0f, 0.0f, 32767, engine::Vec3(12.0f, 1.0f, 0.0f)},
        // (−1, 0.5, 0), then the unit direction to the target (−1, 0, 0).
        {1.0f, 1.0f, 0, engine::Vec3(8.0f, 0.5f, 0.0f)},
        // Twice as far per step.
        {2.0f, 0.0f, 0, engine::Vec3(6.0f, 2.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magnitude);
        // Set before the scene is built, so that a draw made while the component is created gets
        // the fixed value too.
        VxRandom::setSource([draw = c.draw] { return draw; });
        world = sceneModel("World");
        auto attraction = makeModel<VxModelComponentAttraction>("Attraction");
        setFloat(attraction, "Speed", c.speed);
        setFloat(attraction, "Magnitude", c.magnitude);
        auto mover = holder("Mover", engine::Vec3(10.0f, 0.0f, 0.0f), {attraction});
        auto target = holder("Target", engine::Vec3(), {});
        begin();
        auto* node = dynamic_cast<VxComponentAttraction*>(componentOf(mover, attraction));
        ASSERT_NE(node, nullptr);
        VxEntityCc* targetNode = entityOf(scene, target);
        const std::string log =
            captured([&] { node->receiveEntity(nullptr, attraction->attribute("Target"), targetNode); });
        // The text is matched exactly as the component writes it, spelling included. It ends with
        // the name of the target's asset, not of the entity.
        EXPECT_NE(log.find("Attrction object recived: start following: Target asset\n"), std::string::npos) << log;
        // The component is updated directly and not through the scene, so exactly two steps are
        // taken before the check.
        node->update(kStep);
        node->update(kStep);
        VxEntityCc* moverNode = entityOf(scene, mover);
        EXPECT_TRUE(near(moverNode->getPosition3D(), c.afterTwo))
            << moverNode->getPosition3D().x << "," << moverNode->getPosition3D().y;
        // Switched off, it stays; on again, it moves.
        node->receiveBool(nullptr, attraction->attribute("Enabled"), false);
        node->update(kStep);
        EXPECT_TRUE(near(moverNode->getPosition3D(), c.afterTwo));
        node->receiveBool(nullptr, attraction->attribute("Enabled"), true);

        // The target goes: the node forgets it and stays where it is.
        targetNode->remove();
        scene->update(kStep);
        EXPECT_EQ(node->target(), nullptr);
        // Read after the scene's update, because the node was switched on again and that update
        // may have moved it.
        const engine::Vec3 still = moverNode->getPosition3D();
        node->update(kStep);
        EXPECT_TRUE(near(moverNode->getPosition3D(), still));
        // Ends this case's scene before the next is built. The fixture's TearDown calls the same
        // function once more after the last case, so it must bear repeated calls.
        VxScene3DFixture::TearDown();
    }
}

// Pausing stops the signal, not the spawning: both rounds leave an entity pending, but only the
// unpaused one reaches the recorder.
TEST_F(EntityActions, APausedSceneDropsTheSpawnersObjectSignal)
{
    auto actor = addNewModel<VxModelAssetUnitActor>("Runner");
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    setText(spawner, "Spawn Asset", std::to_string(actor->id()));
    auto recorder = VxTestComponentModel::make("Object");
    spawner->attribute("Object")->connect(recorder->in, true);
    auto entity = holder("Spawning", engine::Vec3(), {spawner, recorder});
    begin();
    // Drops anything recorded while the scene started, so the final check sees the two fires
    // alone.
    VxRecordingComponent::record().clear();
    for (bool paused : {true, false}) {
        scene->setPaused(paused);
        fire(componentOf(entity, spawner), "Enabled");
    }
    EXPECT_EQ(scene->pendingEntities().size(), 2u);
    EXPECT_THAT(VxRecordingComponent::record(), ElementsAre("Object receiveEntity entity In"));
}
