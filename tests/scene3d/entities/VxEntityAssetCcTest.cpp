/*
 * Checks how an asset entity builds its components, hands depth down to them and combines their
 * boxes for rays and bounds. The fixture installs a creator for two component model kinds, so
 * building an entity yields recording BoxComponents whose boxes and depths a test sets by hand.
 * The 3D model kind counts as a display component, the timer does not. Scenes and most entities
 * are made with new and passed to held(), and teardown releases them before it empties the pool
 * and shuts down the script controller.
 */
#include "scene3d/entities/VxEntityAssetCc.h"

#include "bindings/VxJsEntity.h"
#include "components/VxComponent.h"
#include "components/VxComponentFactory.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/math/Ray.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <js/Class.h>
#include <list>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::AABB;
using engine::Vec3;

namespace {

// What a component saw of its container while it was attached.
struct Attachment {
    // A bare pointer, good for comparing while the test still holds the entity.
    VxEntityAssetCc* entity = nullptr;
    VxScreenScene3D* scene = nullptr;
    // Shares ownership, so the model lives on in the static list until the next SetUp clears it.
    std::shared_ptr<VxModelEntityAsset> entityModel;
};

// A component with a depth of its own (as a drawing kind keeps it) and a
// given world box; it records what its container answered when attached.
class BoxComponent : public VxComponent {
public:
    // Stores the depth unchanged, so a test reads back exactly what the entity handed down.
    float setGlobalDepth(float depth) override
    {
        depth_ = depth;
        return depth;
    }
    float globalDepth() const override { return depth_; }
    // Both boxes are the one the test set, whatever the transform, so a change seen in the
    // entity's boxes is the entity's own work.
    AABB worldAABB() const override { return box; }
    AABB transformedAABB() const override { return box; }
    void setCompound(VxCompound* compound) override
    {
        // The base call comes first, so the component is attached before it asks. The entity
        // attaches its components while it is still being constructed, and the compound must
        // already answer for entity, scene and model then.
        VxComponent::setCompound(compound);
        attachments().push_back({compound->entity(), compound->scene(), compound->entityModel()});
    }

    // One list for all components, created on first use; SetUp empties it so that counts start at
    // 0.
    static std::vector<Attachment>& attachments()
    {
        static std::vector<Attachment> list;
        return list;
    }

    AABB box;

private:
    float depth_ = 0.0f;
};

VxComponent* createBox(const std::shared_ptr<VxModelComponent>&)
{
    // The model is ignored, as both component kinds get the same recording component.
    return new BoxComponent();
}

// The tests use the result without a null check, which holds because the creators from SetUp make
// every component here a BoxComponent.
BoxComponent* boxOf(VxComponent* component)
{
    return dynamic_cast<BoxComponent*>(component);
}

class VxEntityAssetCcTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        VxScriptController::destroyInstance();
        // Set between destroying the old controller and making the new one, so that the new
        // instance starts with this folder.
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        // Swallows what the controller prints while it starts.
        testing::internal::CaptureStderr();
        VxScriptController::getInstance();
        testing::internal::GetCapturedStderr();
        setComponentCreator(VxModelComponentAnimation3D::staticTypeHash(), createBox);
        setComponentCreator(VxModelComponentTimer::staticTypeHash(), createBox);
        BoxComponent::attachments().clear();
    }
    void TearDown() override
    {
        // Nodes go first, while the script controller and the models are still there: an entity
        // has a script object tied to it.
        for (engine::Ref* node : held_) {
            node->release();
        }
        pool_.clear();
        // The creator table outlives the test, so later tests must not get BoxComponents from it.
        setComponentCreator(VxModelComponentAnimation3D::staticTypeHash(), nullptr);
        setComponentCreator(VxModelComponentTimer::staticTypeHash(), nullptr);
        VxScriptController::destroyInstance();
        VxScriptController::setStartupScriptFolder("");
        VxModelController::getInstance()->clearAllModels();
    }

    // An entity model of an asset with the component models: a 3D model
    // ("model …") or a timer (any other name).
    static std::shared_ptr<VxModelEntityAsset> entityModel(const std::vector<std::string>& components)
    {
        std::shared_ptr<VxModelAsset> asset = makeModel<VxModelAsset>("Crate");
        for (const std::string& name : components) {
            // A search for the last match at position 0 or before is a prefix test: "model" and
            // "model far" pass, "timer" does not.
            if (name.rfind("model", 0) == 0) {
                asset->addChild(makeModel<VxModelComponentAnimation3D>(name), true);
            } else {
                asset->addChild(makeModel<VxModelComponentTimer>(name), true);
            }
        }
        std::shared_ptr<VxModelEntityAsset> entity = makeModel<VxModelEntityAsset>("Crate 1");
        entity->setAsset(asset);
        return entity;
    }

    // Takes over the reference that new gave and releases it in TearDown. A node from create()
    // brings no such reference, so it needs a retain() as well.
    template <typename T>
    T* held(T* node)
    {
        held_.push_back(node);
        return node;
    }

    // The scene is not initialised here: the entities need it just as the scene they belong to,
    // and ask it for its mode and its pause.
    VxScreenScene3D* scene(bool only2D)
    {
        std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Level");
        static_cast<VxAttributeBool*>(model->attribute("Essential Mode"))->setValue(only2D, false);
        static_cast<VxAttributeBool*>(model->attribute("2D Mode"))->setValue(only2D, false);
        return held(new VxScreenScene3D(model));
    }

    // Collects what is autoreleased during the test until TearDown clears it.
    engine::AutoreleasePool pool_;
    std::vector<engine::Ref*> held_;
};

std::vector<float> depthsOf(const VxEntityAssetCc* entity)
{
    std::vector<float> depths;
    for (VxComponent* component : entity->components()) {
        depths.push_back(component->globalDepth());
    }
    return depths;
}

} // namespace

TEST_F(VxEntityAssetCcTest, BuildsItsComponentsAsTheirOwnerWithATwinAndAName)
{
    VxScreenScene3D* level = scene(false);
    std::shared_ptr<VxModelEntityAsset> model = entityModel({"model a", "timer", "model b"});
    auto* entity = held(new VxEntityAssetCc(model, level));

    ASSERT_EQ(entity->components().size(), 3u);
    // The timer is missing here, and the two models keep the order in which they were built.
    EXPECT_EQ(entity->modelComponents(), (std::vector<VxComponent*>{entity->components()[0], entity->components()[2]}));
    // Three records for three components: each was attached exactly once.
    ASSERT_EQ(BoxComponent::attachments().size(), 3u);
    for (const Attachment& seen : BoxComponent::attachments()) {
        EXPECT_EQ(seen.entity, entity);
        EXPECT_EQ(seen.scene, level);
        EXPECT_EQ(seen.entityModel, model);
    }
    // The node takes the name of the asset, not that of its own model, which is "Crate 1".
    EXPECT_EQ(entity->getName(), "Crate");
    ASSERT_NE(entity->jsObject(), nullptr);
    // The link goes both ways: the script object leads back to the same entity.
    EXPECT_EQ(VxJsEntity::nativeOf(entity->jsObject()), entity);

    level->setPaused(true);
    EXPECT_TRUE(entity->isScenePaused());
    auto* alone = held(new VxEntityAssetCc(makeModel<VxModelEntityAsset>("Empty"), nullptr));
    EXPECT_TRUE(alone->components().empty());
    // Without a scene there is nothing to ask, and the answer is that it is not paused.
    EXPECT_FALSE(alone->isScenePaused());
}

TEST_F(VxEntityAssetCcTest, TheSceneRowMakesAnAssetEntityInTheScenesWorld)
{
    std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Level");
    std::shared_ptr<VxModelEntityAsset> crate = entityModel({"model"});
    model->addChild(crate, true);
    auto* level = held(new VxScreenScene3D(model));
    level->init();
    // Before the first update the entity waits in the pending list, and its record there is how
    // the test gets hold of it.
    ASSERT_EQ(level->pendingEntities().size(), 1u);
    auto* entity = dynamic_cast<VxEntityAssetCc*>(level->pendingEntities()[0].entity);
    ASSERT_NE(entity, nullptr);
    // Checked first, because two null worlds would also pass the comparison that follows.
    EXPECT_NE(entity->physicsWorld(), nullptr);
    EXPECT_EQ(entity->physicsWorld(), level->physicsWorld());
}

TEST_F(VxEntityAssetCcTest, TeardownFlagsTheContainerAndRunsListenersBeforeTheComponentsGo)
{
    // Not passed to held(): the test drops the last reference itself, and TearDown would release
    // it a second time.
    auto* entity = new VxEntityAssetCc(entityModel({"model"}), nullptr);
    bool tearingDown = false;
    std::size_t components = 0;
    entity->addDestroyListener(this, [&](VxEntityCc* dying) {
        // This downcast relies on the listeners running while the asset part of the entity still
        // exists. The findings are copied out because the entity is gone after release().
        auto* asset = static_cast<VxEntityAssetCc*>(dying);
        tearingDown = asset->isTearingDown();
        components = asset->components().size();
    });
    entity->release();
    EXPECT_TRUE(tearingDown);
    EXPECT_EQ(components, 1u);
}

TEST_F(VxEntityAssetCcTest, GlobalZOrderStacksTheComponentsOnlyWithoutSceneOrIn2DOnlyScenes)
{
    struct Case {
        const char* label;
        bool hasScene;
        bool only2D;
        bool applies;
    };
    const Case cases[] = {
        {"2D-only scene", true, true, true},
        {"no scene", false, false, true},
        {"3D scene", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* entity = held(
            new VxEntityAssetCc(entityModel({"model a", "timer", "model b"}), c.hasScene ? scene(c.only2D) : nullptr));
        const std::vector<VxComponent*> components = entity->components();
        // Earlier depths: b lowest, then the timer, then a.
        components[0]->setGlobalDepth(3.0f);
        components[1]->setGlobalDepth(2.0f);
        components[2]->setGlobalDepth(1.0f);
        // Restacks the components from their earlier depths, so the depths set above decide the
        // order, not the positions in the list.
        entity->setGlobalZOrder(5.0f);
        if (c.applies) {
            EXPECT_FLOAT_EQ(entity->getGlobalZOrder(), 5.0f);
            // In order of earlier depth, each component lies 0.0001 above the one before: b had 1
            // and gets 5.0001, the timer had 2 and gets 5.0002, a had 3 and gets 5.0003.
            const std::vector<float> depths = depthsOf(entity);
            // Neighbouring floats near 5 are about 4.8e-7 apart, so 1e-6 allows for rounding and
            // still tells the steps of 1e-4 apart.
            EXPECT_NEAR(depths[0], 5.0003f, 1e-6f);
            EXPECT_NEAR(depths[1], 5.0002f, 1e-6f);
            EXPECT_NEAR(depths[2], 5.0001f, 1e-6f);
        } else {
            // In a 3D scene the call changes nothing: the entity stays at 0 and the components
            // keep their depths.
            EXPECT_FLOAT_EQ(entity->getGlobalZOrder(), 0.0f);
            EXPECT_EQ(depthsOf(entity), (std::vector<float>{3.0f, 2.0f, 1.0f}));
        }
    }
}

TEST_F(VxEntityAssetCcTest, RunTimeModelsJoinTheListAtTheEntitysDepthAndLeaveItOnce)
{
    auto* entity = held(new VxEntityAssetCc(entityModel({"model a"}), nullptr));
    entity->setGlobalZOrder(7.0f);
    VxComponent* added = entity->addComponent("3D Model", "model b");
    ASSERT_NE(added, nullptr);
    // A component added at run time takes the entity's depth as it is, without a step of 0.0001 on
    // top.
    EXPECT_FLOAT_EQ(added->globalDepth(), 7.0f);
    VxComponent* first = entity->modelComponents().front();
    EXPECT_EQ(entity->modelComponents(), (std::vector<VxComponent*>{first, added}));

    entity->removeComponent(added);
    // The second call comes before any update and must change nothing.
    entity->removeComponent(added);
    EXPECT_EQ(entity->modelComponents(), std::vector<VxComponent*>{first});
    entity->update(0.0f);
    // The full list is compared after an update has run, while the list of models had to be right
    // straight after the removal.
    EXPECT_EQ(entity->components(), std::vector<VxComponent*>{first});
}

TEST_F(VxEntityAssetCcTest, ARayHitsTheNearestDisplayBox)
{
    auto* entity = held(new VxEntityAssetCc(entityModel({"model far", "timer", "model near", "model none"}), nullptr));
    const std::vector<VxComponent*> components = entity->components();
    // The farther box comes first in the list, so an answer that stops at the first hit would be
    // 5. "model none" keeps its default box and must not count as a hit.
    boxOf(components[0])->box = AABB(Vec3(-1, -1, 5), Vec3(1, 1, 6));
    // Not a display kind: its box does not count.
    boxOf(components[1])->box = AABB(Vec3(-1, -1, 1), Vec3(1, 1, 2));
    boxOf(components[2])->box = AABB(Vec3(-1, -1, 3), Vec3(1, 1, 4));
    const engine::Ray ray(Vec3(0, 0, 0), Vec3(0, 0, 1));
    float distance = 0.0f;
    EXPECT_TRUE(entity->intersectsRay(ray, &distance));
    // The ray enters the near box at z = 3. The timer's box would have given 1.
    EXPECT_FLOAT_EQ(distance, 3.0f);

    const engine::Ray away(Vec3(0, 0, 0), Vec3(0, 0, -1));
    EXPECT_FALSE(entity->intersectsRay(away, &distance));
    // A miss overwrites the 3 of the earlier hit with the largest float, so a caller looking for
    // the smallest distance needs no special case.
    EXPECT_EQ(distance, std::numeric_limits<float>::max());
}

TEST_F(VxEntityAssetCcTest, TheScenesRayTestAndForcedJoinReachAssetEntities)
{
    std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Level");
    model->addChild(entityModel({"model far"}), true);
    model->addChild(entityModel({"model near"}), true);
    auto* level = held(new VxScreenScene3D(model));
    level->init();
    // Pending records follow the order of the models, which is how the test tells far from near
    // below.
    ASSERT_EQ(level->pendingEntities().size(), 2u);
    auto* far = dynamic_cast<VxEntityAssetCc*>(level->pendingEntities()[0].entity);
    auto* near = dynamic_cast<VxEntityAssetCc*>(level->pendingEntities()[1].entity);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    boxOf(far->components()[0])->box = AABB(Vec3(-1, -1, 5), Vec3(1, 1, 6));
    boxOf(near->components()[0])->box = AABB(Vec3(-1, -1, 3), Vec3(1, 1, 4));

    // Forced: joined at once, the other waits for the frame.
    far->forceInit();
    EXPECT_EQ(level->entities(), (std::list<VxEntityCc*>{far}));
    // Joining also puts the entity under the scene node, without a frame.
    EXPECT_EQ(far->getParent(), level);
    level->update(0.0f);
    EXPECT_EQ(level->entities(), (std::list<VxEntityCc*>{far, near}));

    // In list order, the farther first; one beyond the end is left out.
    const std::vector<VxScreenScene3D::RayHit> hits = level->rayTest(Vec3(0, 0, 0), Vec3(0, 0, 10));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity, far);
    // The hit point is where the ray enters the box: its near face at z = 5, and z = 3 for the
    // other.
    EXPECT_EQ(hits[0].point, Vec3(0, 0, 5));
    EXPECT_EQ(hits[1].entity, near);
    EXPECT_EQ(hits[1].point, Vec3(0, 0, 3));
    // An end at 4.5 lies past the near box's face at 3 and short of the far one's at 5.
    const std::vector<VxScreenScene3D::RayHit> shorter = level->rayTest(Vec3(0, 0, 0), Vec3(0, 0, 4.5f));
    ASSERT_EQ(shorter.size(), 1u);
    EXPECT_EQ(shorter[0].entity, near);
}

TEST_F(VxEntityAssetCcTest, BoxesAreInModelUnitsThroughTheEntityAndItsAncestors)
{
    auto* entity = held(new VxEntityAssetCc(entityModel({"model"}), nullptr));
    boxOf(entity->components()[0])->box = AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    // 50 node units make one model unit, so this moves the entity by 2 in x, and the parent's 50
    // below is 1 in y.
    entity->setPosition3D(Vec3(100, 0, 0));
    entity->setScaleX(2.0f);
    engine::Node* parent = held(engine::Node::create());
    // create() hands out an autoreleased node, and this extra reference is the one TearDown
    // releases.
    parent->retain();
    parent->setPosition3D(Vec3(0, 50, 0));
    parent->addChild(entity);

    // The entity's own position and scale are left out here: the box is still the component's.
    const AABB local = entity->localAABB();
    EXPECT_EQ(local._min, Vec3(-1, -1, -1));
    const AABB own = entity->transformedAABB();
    // Scale first, then position: x runs from -1 * 2 + 2 = 0 to 1 * 2 + 2 = 4, while y and z stay
    // as they were.
    EXPECT_EQ(own._min, Vec3(0, -1, -1));
    EXPECT_EQ(own._max, Vec3(4, 1, 1));
    const AABB world = entity->worldAABB();
    // The parent adds 1 in y, so -1 to 1 becomes 0 to 2.
    EXPECT_EQ(world._min, Vec3(0, 0, -1));
    EXPECT_EQ(world._max, Vec3(4, 2, 1));
    // The middle of the world box: (0 + 4) / 2 = 2 in x, (0 + 2) / 2 = 1 in y.
    EXPECT_EQ(entity->worldOBB()._center, Vec3(2, 1, 0));
    parent->removeAllChildren();
}

TEST_F(VxEntityAssetCcTest, TheInterfaceVariantAnimatesOnTopOfWhatOthersDid)
{
    std::shared_ptr<VxModelObjectEntityProxy> object = makeModel<VxModelObjectEntityProxy>("Proxy");
    object->addChild(entityModel({"model"}), true);
    object->positionAttribute()->setValue(engine::Vec2(100, 50), false);
    auto* curve = new VxAnimationCurve();
    curve->setMode(kCurveLinear);
    curve->addPoint(0.0f, 0.0f, false);
    // The value comes first, then the time: the curve climbs from 0 to 10 within one second.
    curve->addPoint(10.0f, 1.0f, false);
    // The curve drives axis 0, which is x, in object state 0; state 1 is left without one.
    object->positionAttribute()->setAxisAnimation(0, curve, 0);
    object->zDepthAttribute()->setValue(4, false);

    auto* entity = held(new VxEntityAssetCc(object, nullptr));
    EXPECT_EQ(entity->components().size(), 1u);
    // Position and order are taken from the attributes on construction, before any update.
    EXPECT_EQ(entity->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(entity->getLocalZOrder(), 4);

    // A script moves the node by +5 while the animation adds +10.
    entity->setPositionX(entity->getPositionX() + 5.0f);
    entity->update(1.0f);
    // 100 + 5 + 10 = 115: the animation adds its change to where the node stands. Writing the
    // attribute plus the curve would give 110 and lose the script's move.
    EXPECT_EQ(entity->getPosition(), engine::Vec2(115, 50));

    // Another state has no curve: the offset goes, the +5 stays.
    entity->setObjectState(1);
    // The animation's own 10 is taken back, 115 - 10 = 105, and not the whole way to the
    // attribute's 100.
    EXPECT_EQ(entity->getPosition(), engine::Vec2(105, 50));
}
