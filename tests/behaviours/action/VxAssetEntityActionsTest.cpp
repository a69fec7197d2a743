// Action nodes in the containers of real asset entities, run by the scene's
// own frames.

#include "behaviours/action/VxComponentAttraction.h"
#include "core/VxModelController.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/screens/VxModelScene.h"
#include "player/input/VxPInputController.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "support/ComponentFixture.h"
#include "support/VxModelSupport.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AssetEntityActions : public ComponentTest {
protected:
    void TearDown() override
    {
        // The scene is taken down by hand before the models go. A test that has already done so
        // sets top to null, which skips this part.
        pool.clear();
        if (top != nullptr) {
            top->onExit();
            top->release();
        }
        pool.clear();
        // An empty source puts the default random numbers back, so that a source set by one test
        // doesn't reach the next.
        VxRandom::setSource({});
        ComponentTest::TearDown();
    }

    std::shared_ptr<VxModelEntityAsset> entityModel(const std::string& name, const engine::Vec3& position,
                                                    const std::vector<std::shared_ptr<VxModel>>& components)
    {
        // The components are children of the asset, not of the entity; the entity gets them
        // through its asset when the scene builds it.
        auto asset = makeModel<VxModelAsset>(name + " asset");
        for (const std::shared_ptr<VxModel>& component : components) {
            asset->addChild(component, true);
        }
        auto entity = makeModel<VxModelEntityAsset>(name);
        entity->setAsset(asset);
        // The position is given in node units, as getPosition3D() returns it, while the model
        // stores its own, so it is divided by the factor between them.
        entity->setPosition(position * (1.0f / VxEntityCc::kNodeUnitsPerModelUnit));
        world->addChild(entity, true);
        return entity;
    }
    // The running scene after its first frame.
    void begin()
    {
        top = engine::Scene::create();
        // create() returns an autoreleased scene, so without this reference it would go at the
        // next clearing of the pool.
        top->retain();
        scene = new VxScreenScene3D(world);
        top->addChild(scene);
        // addChild took a reference, so this gives up the one from `new` and leaves top as the
        // owner; the scene pointer is good only as long as top holds it.
        scene->release();
        top->onEnter();
        scene->init();
        scene->update(kStep);
    }
    VxEntityAssetCc* entityOf(const std::shared_ptr<VxModel>& model) const
    {
        // Searches the entities that are in the scene now, so null also tells that an entity has
        // been taken out.
        for (VxEntityCc* entity : scene->entities()) {
            if (entity->model() == model) {
                return dynamic_cast<VxEntityAssetCc*>(entity);
            }
        }
        return nullptr;
    }

    engine::AutoreleasePool pool;
    std::shared_ptr<VxModelScene> world = makeModel<VxModelScene>("Real");
    engine::Scene* top = nullptr;
    VxScreenScene3D* scene = nullptr;
};

} // namespace

TEST_F(AssetEntityActions, AnAttractionFollowsAnEntityThatARemoveNodeTakesOut)
{
    // A fixed random source makes each step of the attraction the same, so the positions below can
    // be worked out.
    VxRandom::setSource([] { return VxRandom::kMax; });
    auto attraction = makeModel<VxModelComponentAttraction>("Attraction");
    dynamic_cast<VxAttributeFloat*>(attraction->attribute("Magnitude"))->setValue(0.0f, true);
    auto remove = makeModel<VxModelComponentRemove>("Remove");
    auto mover = entityModel("Mover", engine::Vec3(10.0f, 0.0f, 0.0f), {attraction});
    auto target = entityModel("Target", engine::Vec3(), {remove});
    // This runs one frame already, but the attraction has no target yet, so the mover stays at x =
    // 10.
    begin();
    VxEntityAssetCc* moverNode = entityOf(mover);
    VxEntityAssetCc* targetNode = entityOf(target);
    ASSERT_TRUE(moverNode != nullptr && targetNode != nullptr);
    auto* follower = dynamic_cast<VxComponentAttraction*>(moverNode->componentForModel(attraction));
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->entity(), moverNode);
    componentLog([&] { follower->receiveEntity(nullptr, attraction->attribute("Target"), targetNode); });

    // Each frame of the scene steps the mover by (1, 0.5, 0).
    scene->update(kStep);
    scene->update(kStep);
    const engine::Vec3 moved = moverNode->getPosition3D();
    // Two frames of (1, 0.5, 0) from (10, 0, 0) give (12, 1, 0).
    EXPECT_NEAR(moved.x, 12.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 1.0f, 1e-4f);

    VxComponent* remover = targetNode->componentForModel(remove);
    ASSERT_NE(remover, nullptr);
    remover->receiveBool(nullptr, remove->attribute("Enabled"), true);
    // The removal takes effect in this frame. targetNode isn't used after it, as the scene no
    // longer holds the entity; the test asks by model instead.
    scene->update(kStep);
    EXPECT_EQ(entityOf(target), nullptr);
    EXPECT_EQ(follower->target(), nullptr);
    // Read after the frame of the removal, so the test only demands that the mover stands still
    // from then on.
    const engine::Vec3 stopped = moverNode->getPosition3D();
    scene->update(kStep);
    EXPECT_EQ(moverNode->getPosition3D(), stopped);
}

TEST_F(AssetEntityActions, EveryNodeKindLiveInAnEntityAndInTheSceneGoesWithTheScene)
{
    const char* const classes[] = {
        "VxModelComponentState",     "VxModelComponentTimer",       "VxModelComponentDelay",
        "VxModelComponentMath",      "VxModelComponentConverter",   "VxModelComponentAnimationCurve",
        "VxModelComponentEvent",     "VxModelComponentRemove",      "VxModelComponentSpawner",
        "VxModelComponentLinker",    "VxModelComponentAttraction",  "VxModelComponentSound",
        "VxModelComponentTouch",     "VxModelComponentJoystick",    "VxModelComponentUIButton",
        "VxModelComponentKeyButton", "VxModelComponentKeyMove",     "VxModelComponentMouseButton",
        "VxModelComponentMouseMove", "VxModelComponentMouseScroll",
    };
    auto actor = addNewModel<VxModelAssetUnitActor>("Runner");
    // The kinds are made by class name, as when a model is loaded, so each name above must be
    // registered in this factory.
    const auto& factory = VxModelController::getInstance()->classFactory;
    // Each kind once in the scene's own container and once in an entity's.
    const auto allKinds = [&](const std::string& prefix) {
        std::vector<std::shared_ptr<VxModel>> models;
        for (const char* className : classes) {
            std::shared_ptr<VxModel> model = factory.at(className)();
            model->setName(prefix + className);
            // Only a spawner needs an asset, given as the model's id in text; for a kind without
            // this attribute the cast gives null and nothing is set.
            if (auto* spawnAsset = dynamic_cast<VxAttributeString*>(model->attribute("Spawn Asset"))) {
                spawnAsset->setValue(std::to_string(actor->id()), true);
            }
            if (auto* buttons = dynamic_cast<VxAttributeString*>(model->attribute("UI Buttons"))) {
                buttons->setValue("Main-Jump", true);
            }
            models.push_back(model);
        }
        return models;
    };
    for (const std::shared_ptr<VxModel>& model : allKinds("scene ")) {
        world->addChild(model, true);
    }
    // A second call makes new models, so the scene and the entity share none.
    auto entity = entityModel("Everything", engine::Vec3(), allKinds("entity "));
    auto target = entityModel("Target", engine::Vec3(), {});
    begin();
    VxCompound* container = entityOf(entity);
    ASSERT_NE(container, nullptr);
    // The scene needs the cast because both items of the list must have the same type.
    for (VxCompound* owner : {container, static_cast<VxCompound*>(scene)}) {
        // One component for each name in the list above; a kind added there must raise this number
        // too.
        ASSERT_EQ(owner->components().size(), 20u);
        for (VxComponent* component : owner->components()) {
            // Values wait in the delays, an entity is spawned and followed;
            // the entity itself stays.
            const std::shared_ptr<VxModelComponent> model = component->model();
            if (modelCast<VxModelComponentRemove>(model)) {
                continue;
            }
            // The kinds name their inputs differently, so all three names are tried and those that
            // exist get a true.
            for (const char* input : {"In", "Enabled", "Enable"}) {
                if (VxBaseAttribute* port = model->attribute(input)) {
                    component->receiveBool(nullptr, port, true);
                }
            }
            if (VxBaseAttribute* port = model->attribute("Target")) {
                component->receiveEntity(nullptr, port, entityOf(target));
            }
        }
    }
    // One spawned by each container's spawner.
    EXPECT_EQ(scene->pendingEntities().size(), 2u);
    scene->update(kStep);
    scene->update(kStep);
    // Comparing with the earlier pointer shows that the entity went through both frames without
    // being taken out or rebuilt.
    ASSERT_EQ(entityOf(entity), container);
    // The scene is let go here with all its nodes live, which is what the test is about. Setting
    // top to null keeps TearDown from releasing it a second time.
    top->onExit();
    top->release();
    top = nullptr;
    // Comes after the scene has been let go, so the input nodes are not left running without their
    // controller.
    VxPInputController::destroyInstance();
}
