// The sub-scene and keyframe animation components in asset entities of a
// running 3D scene, playing animation packs written under a test folder.

#include "behaviours/world3d/VxComponentSubScene.h"

#include "Entity3DComponentFixture.h"
#include "behaviours/world3d/VxComponentKeyframeAnimation.h"
#include "core/VxLog.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/Skeleton3D.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSubScene.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "support/AnimationPackWriter.h"
#include "support/SkinnedQuadSupport.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Vec3;
using namespace testsupport;

namespace {

// Exercises sub-scene components from building to teardown: visibility and depth, animation
// records, joints, keyframe components that drive them, and the limits on depth, nesting and
// entity counts. The static helpers assemble model trees, the inherited host() turns components
// into a live entity, and frame() advances it. Tests then read the result through entities(),
// sprite(), the scene's counters or captured log lines. The transition time in Animate3D and the
// recorder's lines are static state, so a value set through one component is visible to the
// others.
class SubScenes : public Entity3DComponentFixture {
protected:
    // A sub-scene "Root" with the children "A" and "B", and the skeleton when given.
    static std::shared_ptr<VxModelSubScene> subScene(const std::shared_ptr<VxModelSkeleton>& skeleton = nullptr)
    {
        auto model = makeModel<VxModelSubScene>("Imported");
        auto root = entity("Root");
        // The order of adding fixes the indices the tests use: entities() gives Root at 0, A at 1
        // and B at 2.
        root->addChild(entity("A"), true);
        root->addChild(entity("B"), true);
        model->addChild(root, true);
        if (skeleton) {
            model->addChild(skeleton, true);
        }
        return model;
    }
    static std::shared_ptr<VxModelEntityAsset> entity(const std::string& name)
    {
        auto e = makeModel<VxModelEntityAsset>(name);
        // The asset gets a name of its own because animation packs address a built entity by it: a
        // node called "B asset" moves entity B.
        e->setAsset(makeModel<VxModelAsset>(name + " asset"));
        return e;
    }
    static std::shared_ptr<VxModelComponentSubScene> subSceneComponent(const std::shared_ptr<VxModelSubScene>& scene,
                                                                       bool enabled)
    {
        auto c = makeModel<VxModelComponentSubScene>("Sub");
        attributeOf<VxAttributeSubScene>(c, "Scene")->setValue(scene, true);
        attributeOf<VxAttributeBool>(c, "Enabled")->setValue(enabled, true);
        return c;
    }
    // Sub-scenes one inside another, `levels` of them: each of one entity
    // whose asset holds `parts` sub-scene components of the next; the last
    // is subScene() (three entities).
    static std::shared_ptr<VxModelSubScene> nestedScenes(int levels, int parts)
    {
        // Built from the inside out, so the scene returned is "Level 1" and a level's number is
        // its depth. With E entities inside, a wrapping level has 1 + parts × E: for 4 parts the
        // totals run 3, 13, 53, 213, 853 and, at 8 levels, 54,613. With levels = 1 the loop does
        // not run and the plain three-entity scene comes back.
        std::shared_ptr<VxModelSubScene> inner = subScene();
        for (int level = levels - 1; level >= 1; --level) {
            auto scene = makeModel<VxModelSubScene>("Level " + std::to_string(level));
            auto root = entity("Level root");
            for (int part = 0; part < parts; ++part) {
                // All parts refer to the same inner model, so the model tree stays small while the
                // number of entities to build multiplies.
                root->asset()->addChild(subSceneComponent(inner, true), true);
            }
            scene->addChild(root, true);
            inner = scene;
        }
        return inner;
    }
    // The sub-scene components of the entity, in order.
    static std::vector<VxComponentSubScene*> subScenesOf(const VxEntityAssetCc* owner)
    {
        std::vector<VxComponentSubScene*> found;
        for (VxComponent* component : owner->components()) {
            // The cast skips components of other kinds, so an index in the result counts
            // sub-scenes only.
            if (auto* sub = dynamic_cast<VxComponentSubScene*>(component)) {
                found.push_back(sub);
            }
        }
        return found;
    }
    // The start of the line that refuses the sub-scene of the component.
    static std::string refusal(const std::shared_ptr<VxModelComponentSubScene>& component)
    {
        // The component must have a scene, since its id and name go into the text. The quoted
        // "Sub" is the fixed name that subSceneComponent() gives.
        const std::shared_ptr<VxModelSubScene> scene = component->scene();
        return "[VxComponentSubScene] VxModelComponentSubScene " + std::to_string(component->id()) +
               " \"Sub\" refused " + "VxModelSubScene " + std::to_string(scene->id()) + " \"" + scene->name() + "\": ";
    }
    // An animation model of a 2-second pack moving node (or bone) `node`.
    std::shared_ptr<VxModelKeyframeAnimation> animation(int id, const std::string& node, float duration = 2.0f)
    {
        auto m = makeModel<VxModelKeyframeAnimation>("Anim" + std::to_string(id));
        m->setId(static_cast<std::uint32_t>(id));
        attributeOf<VxAttributeFloat>(m, "Duration")->setValue(duration, true);
        AnimationPack pack;
        // Two keys take the node from the origin to x = 1 over the whole duration, so x above 0
        // shows that the animation has advanced. The last key and the Duration attribute use the
        // same value and have to stay equal.
        pack.nodes = {{node, {{0, {0, 0, 0}}, {duration, {1, 0, 0}}}}};
        EXPECT_TRUE(writeFile(folder_.path() + m->filePath(), animationPackBytes(pack)));
        return m;
    }
};

} // namespace

TEST_F(SubScenes, TheTreeIsBuiltHiddenUnderTheEntityAndShownAtStartOnlyWhenEnabledAndUnwired)
{
    struct Case {
        bool enabled;
        bool wired;
        bool shown;
    };
    // The third case is enabled but has a connection into Enabled, so it has to stay hidden at
    // start and wait for a signal.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.wired);
        auto component = subSceneComponent(subScene(), c.enabled);
        attributeOf<VxAttributeVector3D>(component, "Position")->setValue(Vec3(1, 2, 3), true);
        auto other = makeModel<VxModelComponentSubScene>("Switch");
        if (c.wired) {
            other->attribute("Self")->connect(component->attribute("Enabled"), true);
        }
        // The false keeps the components from starting, which lets the checks see the tree while
        // it is built but still hidden.
        VxEntityAssetCc* owner = host({component, other}, false);
        auto* sub = kindOf<VxComponentSubScene>(owner);
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(sub->sprite(), nullptr);
        EXPECT_EQ(sub->sprite()->getParent(), owner);
        EXPECT_FALSE(sub->sprite()->isVisible());
        // Model units are scaled by 50, so (1, 2, 3) becomes (50, 100, 150); the z of 150 also
        // serves as local z order and global depth.
        EXPECT_EQ(sub->sprite()->getPosition3D(), Vec3(50, 100, 150));
        EXPECT_EQ(sub->sprite()->getLocalZOrder(), 150);
        EXPECT_EQ(sub->sprite()->getLightMask(), 1u);
        EXPECT_FLOAT_EQ(sub->globalDepth(), 150.0f);
        ASSERT_EQ(sub->entities().size(), 3u);
        EXPECT_EQ(sub->rootEntity(), sub->entities()[0]);
        EXPECT_EQ(sub->rootEntity()->getParent(), sub->sprite());
        EXPECT_EQ(sub->entities()[1]->getParent(), sub->rootEntity());
        EXPECT_EQ(sub->entities()[2]->getParent(), sub->rootEntity());
        EXPECT_EQ(sub->entities()[2]->VxEntityCc::model()->name(), "B");
        owner->startComponents();
        EXPECT_EQ(sub->sprite()->isVisible(), c.shown);
        // A true arriving at Enabled shows the sprite in all three cases, whatever the start
        // decided.
        sub->receiveBool(nullptr, component->attribute("Enabled"), true);
        EXPECT_TRUE(sub->sprite()->isVisible());
        // Each case gets a fresh fixture. top_ is cleared in between so that no pointer from the
        // finished case is carried over, and the last SetUp() pairs with the TearDown() that gtest
        // runs after the body.
        TearDown();
        top_ = nullptr;
        SetUp();
    }
}

TEST_F(SubScenes, WithoutASceneTheEntitiesStackAboveTheDepthAndAnEmptySceneBuildsNothing)
{
    auto component = subSceneComponent(subScene(), true);
    auto empty = makeModel<VxModelComponentSubScene>("Empty");
    // The last argument leaves the host without a 3D scene; the light mask is then 2 instead of
    // the 1 seen in a scene.
    VxEntityAssetCc* owner = host({component, empty}, true, false);
    auto* sub = dynamic_cast<VxComponentSubScene*>(owner->componentForModel(component));
    auto* none = dynamic_cast<VxComponentSubScene*>(owner->componentForModel(empty));
    ASSERT_TRUE(sub && none);
    EXPECT_EQ(sub->sprite()->getLightMask(), 2u);
    sub->setGlobalDepth(5.0f);
    ASSERT_EQ(sub->entities().size(), 3u);
    // Each entity lies 0.0001 above the one before it in entities() order, which keeps parents and
    // children from sharing one depth.
    EXPECT_FLOAT_EQ(sub->entities()[0]->getGlobalZOrder(), 5.0001f);
    EXPECT_FLOAT_EQ(sub->entities()[1]->getGlobalZOrder(), 5.0002f);
    EXPECT_FLOAT_EQ(sub->entities()[2]->getGlobalZOrder(), 5.0003f);

    // With no scene set there is not even a sprite, so the calls below must cope with null: the
    // depth falls back to the largest float and playing returns null.
    EXPECT_EQ(none->sprite(), nullptr);
    EXPECT_EQ(none->globalDepth(), std::numeric_limits<float>::max());
    EXPECT_EQ(none->playAnimation(animation(1, "A"), false), nullptr);
    Vec3 scale(1, 1, 1);
    // Outputs the caller does not want may be null. A scale of zero is how the call reports that
    // no joint was found.
    none->jointTransform("root", nullptr, nullptr, &scale, nullptr);
    EXPECT_EQ(scale, Vec3(0, 0, 0));
}

TEST_F(SubScenes, RecordsRestartEndAndCarryTheirSpeedAndTheSharedTransitionTime)
{
    auto component = subSceneComponent(subScene(), true);
    VxEntityAssetCc* owner = host({component});
    auto* sub = kindOf<VxComponentSubScene>(owner);
    ASSERT_NE(sub, nullptr);
    auto once = animation(1, "A asset", 0.5f);
    auto looped = animation(2, "B asset");
    // These are the answers for an animation without a record: speed 0, elapsed time -1 and
    // transition time 0. The -1 sets it apart from one that has just started, which reads 0.
    EXPECT_EQ(sub->animationSpeed(once), 0.0f);
    EXPECT_EQ(sub->animationTimeElapsed(once), -1.0f);
    EXPECT_EQ(sub->animationTransitionTime(once), 0.0f);

    engine::Action* action = sub->playAnimation(once, false);
    ASSERT_NE(action, nullptr);
    ASSERT_NE(sub->playAnimation(looped, true), nullptr);
    // The first frame only starts the clock at 0, so it takes a second one for the elapsed time to
    // rise above it.
    frame(owner);
    frame(owner);
    EXPECT_GT(sub->animationTimeElapsed(once), 0.0f);
    // Relative positions in node units move the built entity named after its asset (the later
    // animation has taken the sprite over).
    EXPECT_GT(sub->entities()[2]->getPositionX(), 0.0f);
    // Playing an animation that already has a record restarts the same action and adds nothing,
    // hence still two entries in the list.
    EXPECT_EQ(sub->playAnimation(once, false), action);
    EXPECT_EQ(sub->animationList().size(), 2u);
    frame(owner);
    EXPECT_FLOAT_EQ(sub->animationTimeElapsed(once), 0.0f); // restarted: the first step starts the clock

    sub->setAnimationSpeed(looped, 2.0f);
    EXPECT_EQ(sub->animationSpeed(looped), 2.0f);
    // A negative time is ignored and leaves the shared value alone; the next call, with 0.3,
    // changes it for everything that uses Animate3D.
    sub->setTransitionTime(looped, -1.0f);
    EXPECT_EQ(engine::Animate3D::getTransitionTime(), transitionTime_);
    sub->setTransitionTime(looped, 0.3f);
    EXPECT_FLOAT_EQ(engine::Animate3D::getTransitionTime(), 0.3f);
    EXPECT_FLOAT_EQ(sub->animationTransitionTime(looped), 0.3f);

    // The clock stands at 0 after the restart, so 0.5 s needs five frames of 0.1 s; the sixth is
    // room for float rounding. The loop stops at the first frame that reports done, so the record
    // is checked right after that update.
    for (int i = 0; i < 6 && action->isDone() == false; ++i) {
        frame(owner);
    }
    ASSERT_TRUE(action->isDone());
    EXPECT_FALSE(sub->isAnimationPlaying(once)); // gone in the update that saw it done
    EXPECT_TRUE(sub->isAnimationPlaying(looped));
    // A built entity taken out while the looped animation moves it leaves the list once it goes.
    sub->entities()[2]->removeFromParent();
    frame(owner);
    sub->stopAnimation(looped);
    // removeFromParent() alone does not destroy the entity; emptying the pool drops the references
    // still held, and only then do the list and the entity count shrink.
    pool_.clear();
    EXPECT_TRUE(sub->animationList().empty());
    EXPECT_EQ(sub->entities().size(), 2u);
}

TEST_F(SubScenes, JointsAreReadSetAndCarryEntities)
{
    const std::shared_ptr<VxModelSkeleton> skeleton = raisedSkeleton();
    auto component = subSceneComponent(subScene(skeleton), true);
    VxEntityAssetCc* owner = host({component});
    auto* sub = kindOf<VxComponentSubScene>(owner);
    ASSERT_TRUE(sub && sub->sprite()->getSkeleton());

    sub->setJointTransform("tip", Vec3(0, 5, 0), engine::Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), 1.0f);
    // The outputs start at 9 so that a value the call leaves untouched can be told from one it
    // writes.
    Vec3 translation(9, 9, 9);
    engine::Quaternion rotation;
    Vec3 scale(9, 9, 9);
    float weight = 0.0f;
    sub->jointTransform("tip", &translation, &rotation, &scale, &weight);
    EXPECT_EQ(translation, Vec3(0, 5, 0));
    EXPECT_EQ(scale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(weight, 1.0f);
    translation = Vec3(9, 9, 9);
    // An unknown joint leaves the translation as it was and sets the scale to zero, so callers
    // have to look at the scale before using the rest.
    sub->jointTransform("nobody", &translation, &rotation, &scale, &weight);
    EXPECT_EQ(translation, Vec3(9, 9, 9));
    EXPECT_EQ(scale, Vec3(0, 0, 0));

    // An entity rides on the bone; the sprite's own ancestors are refused.
    VxEntityAssetCc* rider = sub->entities()[2];
    sub->attachEntity("tip", rider);
    ASSERT_NE(dynamic_cast<engine::AttachNode*>(rider->getParent()), nullptr);
    // The owner is the sprite's parent, so hanging it on a bone below that sprite would close a
    // loop in the node tree. The unchanged parent shows that the call did nothing.
    sub->attachEntity("tip", owner);
    EXPECT_EQ(sub->sprite()->getParent(), owner);
    // No frame runs in this test, so the bone matrices are refreshed by hand before the rider's
    // world transform is read.
    sub->sprite()->getSkeleton()->updateBoneMatrix();
    const engine::Mat4 world = rider->getNodeToWorldTransform();
    // Element 13 is the y translation of the column-major matrix: the 5 given to "tip" above has
    // reached the rider.
    EXPECT_NEAR(world.m[13], 5.0f, 1e-4f);
}

TEST_F(SubScenes, KeyframeComponentsEndEarlyOnceStopAndDriveOnlyWiredSubScenes)
{
    // Three components share one scene model, yet each builds its own entities and keeps its own
    // animation records.
    auto scene = subScene();
    auto first = subSceneComponent(scene, true);
    auto second = subSceneComponent(scene, true);
    auto unwired = subSceneComponent(scene, true);
    auto keyframes = makeModel<VxModelComponentKeyframeAnimation>("Walk");
    auto anim = animation(7, "A");
    attributeOf<VxAttributeKeyframeAnimation>(keyframes, "Animation")->setValue(anim, true);
    attributeOf<VxAttributeFloat>(keyframes, "Transition Time")->setValue(0.5f, true);
    keyframes->attribute("Self")->connect(first->attribute("Animation"), true);
    // This connection goes to Enabled, not Animation, so the third sub-scene must not count as
    // driven. It is made between the other two to show that it is skipped without disturbing their
    // order.
    keyframes->attribute("Self")->connect(unwired->attribute("Enabled"), true);
    keyframes->attribute("Self")->connect(second->attribute("Animation"), true);
    auto ends = VxTestComponentModel::make("Ends");
    keyframes->attribute("End")->connect(ends->in, true);
    VxEntityAssetCc* owner = host({first, second, unwired, keyframes, ends});
    auto* player = kindOf<VxComponentKeyframeAnimation>(owner);
    ASSERT_NE(player, nullptr);
    auto* a = dynamic_cast<VxComponentSubScene*>(owner->componentForModel(first));
    auto* b = dynamic_cast<VxComponentSubScene*>(owner->componentForModel(second));
    auto* c = dynamic_cast<VxComponentSubScene*>(owner->componentForModel(unwired));
    ASSERT_EQ(player->drivenSubScenes(), (std::vector<VxComponentSubScene*>{a, b}));
    // A reference to the recorder's static list, so lines added later show up here. It is cleared
    // once hosting is over, so that start-up calls are not counted.
    std::vector<std::string>& record = VxRecordingComponent::record();
    // The ends the recorder received so far.
    const auto ended = [&record] {
        std::vector<std::string> lines;
        for (const std::string& line : record) {
            if (line.find("receiveBool") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    record.clear();

    // Play acts on true only, whereas Stop ignores the value it receives: the looped part below
    // ends its animation with a false.
    player->receiveBool(nullptr, keyframes->attribute("Play"), false);
    EXPECT_EQ(player->action(), nullptr);
    player->receiveBool(nullptr, keyframes->attribute("Stop"), false); // no action: stops, sends nothing
    EXPECT_TRUE(ended().empty());
    player->receiveBool(nullptr, keyframes->attribute("Play"), true);
    ASSERT_NE(player->action(), nullptr);
    EXPECT_TRUE(a->isAnimationPlaying(anim) && b->isAnimationPlaying(anim));
    EXPECT_FALSE(c->isAnimationPlaying(anim));
    // Playing also passes the component's Transition Time on to the static value in Animate3D.
    EXPECT_FLOAT_EQ(engine::Animate3D::getTransitionTime(), 0.5f);

    // 2 s at 0.1 s a frame: the end is sent once, when at most 0.5 s are left, not again at the finish.
    std::vector<float> elapsedAtEnd;
    // Thirty frames are 3 s, well past the 2 s length, so a second end sent at the finish would be
    // caught. Comparing the count before and after each frame picks out the one in which the end
    // was sent.
    for (int i = 0; i < 30; ++i) {
        const std::size_t before = ended().size();
        frame(owner);
        if (ended().size() > before) {
            elapsedAtEnd.push_back(a->animationTimeElapsed(anim));
        }
    }
    EXPECT_EQ(ended(), std::vector<std::string>{"Ends receiveBool 1 In"});
    ASSERT_EQ(elapsedAtEnd.size(), 1u);
    // The end comes early by the transition time: 2.0 - 0.5 = 1.5 s elapsed.
    EXPECT_NEAR(elapsedAtEnd[0], 1.5f, 1e-3f);
    EXPECT_EQ(player->action(), nullptr);

    // Looped: never ends by itself; a stop ends it and is reported.
    attributeOf<VxAttributeBool>(keyframes, "Looped")->setValue(true, true);
    record.clear();
    // The same 3 s now carry the animation past its 2 s length, where the unlooped run had already
    // sent its end.
    player->play();
    for (int i = 0; i < 30; ++i) {
        frame(owner);
    }
    EXPECT_TRUE(ended().empty());
    player->receiveBool(nullptr, keyframes->attribute("Stop"), false);
    EXPECT_EQ(ended(), std::vector<std::string>{"Ends receiveBool 1 In"});
    EXPECT_FALSE(a->isAnimationPlaying(anim) || b->isAnimationPlaying(anim));
}

TEST_F(SubScenes, AnEntityTreeDeeperThan64LevelsIsCutThereWithOneLine)
{
    auto model = makeModel<VxModelSubScene>("Deep");
    std::shared_ptr<VxModelEntityAsset> parent = entity("Level 1");
    model->addChild(parent, true);
    // Level 1 is already in place, so the loop adds 69 more and makes a single chain of 70, six
    // beyond the limit.
    for (int level = 2; level <= 70; ++level) {
        std::shared_ptr<VxModelEntityAsset> next = entity("Level " + std::to_string(level));
        parent->addChild(next, true);
        parent = next;
    }
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    VxEntityAssetCc* owner = host({subSceneComponent(model, true)});
    // The former log target is put back before the checks, so that the logger does not keep a
    // pointer to the local vector.
    captureLogLines(before);
    auto* sub = kindOf<VxComponentSubScene>(owner);
    ASSERT_NE(sub, nullptr);
    // With one entity on each level, the number built equals the number of levels kept.
    EXPECT_EQ(sub->entities().size(), static_cast<std::size_t>(VxComponentSubScene::kMaxEntityDepth));
    EXPECT_EQ(log,
              std::vector<std::string>{"[VxComponentSubScene] the entity tree is deeper than 64 levels: cut there\n"});
}

TEST_F(SubScenes, BuildsCountTowardTheScenesBoundsAndOneThatWouldPassThemIsRefusedWhole)
{
    // 1 + 4 × 3 entities, and 54,613 (more than a scene holds).
    auto fits = subSceneComponent(nestedScenes(2, 4), true);
    auto huge = subSceneComponent(nestedScenes(8, 4), true);
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    VxEntityAssetCc* owner = host({fits, huge});
    VxScreenScene3D* scene = owner->scene();
    ASSERT_NE(scene, nullptr);
    std::vector<VxComponentSubScene*> subs = subScenesOf(owner);
    ASSERT_EQ(subs.size(), 2u);
    // A component lists only the entities of its own level: one root here, whose four nested
    // components hold the other 12.
    EXPECT_EQ(subs[0]->entities().size(), 1u);
    EXPECT_EQ(subScenesOf(subs[0]->rootEntity()).size(), 4u);
    // The host is not part of the count: 13 is exactly what the first build made, and the refused
    // one added nothing.
    EXPECT_EQ(scene->heldEntities(), 13u);
    // Refused whole: no entity, only the empty sprite.
    EXPECT_TRUE(subs[1]->entities().empty());
    // A refused build still leaves a sprite, unlike a component with no scene, whose sprite is
    // null.
    EXPECT_NE(subs[1]->sprite(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], refusal(huge) +
                          "it would make more than 20000 entities, and with the 13 the scene holds that passes "
                          "20000, the most a scene keeps (1 refused since the last line)\n");

    // While the scene runs, a frame makes 1,000 at most: a build of 853
    // fits, a second one in that frame does not, the next frame's does.
    log.clear();
    // The update opens a new frame, so what was built earlier no longer counts toward the limit
    // for this one.
    scene->update(VxScreenScene3D::kFixedStep);
    auto first = subSceneComponent(nestedScenes(5, 4), true);
    auto second = subSceneComponent(nestedScenes(5, 4), true);
    // Both components start in the same frame: the first brings the count to 853, and 853 more
    // would make 1,706, over the 1,000 allowed.
    std::vector<VxComponentSubScene*> running = subScenesOf(placeHost(hostModel({first, second}), scene));
    EXPECT_EQ(scene->madeThisFrame(), 853u);
    EXPECT_EQ(scene->heldEntities(), 13u + 853u);
    ASSERT_EQ(running.size(), 2u);
    EXPECT_TRUE(running[1]->entities().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], refusal(second) +
                          "it would make 853 entities, and with the 853 made in this frame that passes 1000, the most "
                          "a frame makes (1 refused since the last line)\n");
    // Another update resets the frame's count, and the same size of build fits again. The scene
    // then holds 13 + 853 + 853 = 1,719.
    scene->update(VxScreenScene3D::kFixedStep);
    EXPECT_EQ(
        subScenesOf(placeHost(hostModel({subSceneComponent(nestedScenes(5, 4), true)}), scene))[0]->entities().size(),
        1u);
    EXPECT_EQ(scene->heldEntities(), 13u + 2 * 853u);
    captureLogLines(before);

    // Built entities that go leave room: the first build's root and the
    // sub-scenes inside it.
    subs[0]->rootEntity()->removeFromParent();
    pool_.clear();
    EXPECT_EQ(scene->heldEntities(), 2 * 853u);
}

TEST_F(SubScenes, SubScenesAreBuiltAtMost16DeepWithOneLine)
{
    // One part per level gives a plain chain, so the limit is met at a single place and one line
    // is expected.
    auto chain = subSceneComponent(nestedScenes(20, 1), true);
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    VxEntityAssetCc* owner = host({chain});
    captureLogLines(before);
    // The roots of the first 16 levels.
    EXPECT_EQ(owner->scene()->heldEntities(), VxComponentSubScene::kMaxNesting);
    ASSERT_EQ(log.size(), 1u);
    // Levels are numbered from the outside, so "Level 17" is the first scene past the limit.
    EXPECT_NE(log[0].find("\"Level 17\": sub-scenes are built no more than 16 deep, one inside another"),
              std::string::npos)
        << log[0];
}
