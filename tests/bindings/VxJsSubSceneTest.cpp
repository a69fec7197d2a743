// The classes Keyframe Animation Model, Keyframe Animation and Sub Scene on
// the components of an asset entity of a running scene: a sub-scene with a
// skeleton ("root" and its child "tip") and one without a "Scene", a
// keyframe animation component wired to the sub-scene and one naming no
// animation, and a second entity to ride on a bone. Animation packs are
// written under a temporary folder.

#include "bindings/VxJsSubScene.h"

#include "ScriptSceneFixture.h"
#include "behaviours/world3d/VxComponentKeyframeAnimation.h"
#include "behaviours/world3d/VxComponentSubScene.h"
#include "bindings/VxJsKeyframeAnimationModel.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSubScene.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "support/AnimationPackWriter.h"
#include "support/ScriptCallTable.h"
#include "support/SkinnedQuadSupport.h"
#include "support/TempFolder.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// A row's preparation script comes after its outcome, so rows that need one must spell the plain
// result out; this keeps them short.
constexpr ScriptOutcome kResult = ScriptOutcome::kResult;

// Seconds per frame. The loop counts in the tests rest on it: a 1 s animation takes 10 frames and
// a 2 s one takes 20, so changing the step means changing those counts.
constexpr float kStep = 0.1f;

// The cast is unchecked. The caller has to name the type the attribute really has, and an
// attribute the model really owns, since the result is used without a null test.
template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    return static_cast<A*>(model->attribute(name));
}

} // namespace

// The scene of the scene functions with two more entities, and the globals
// `sub` (with the skeleton), `bare` (no "Scene"), `walk` (wired to `sub`,
// playing "Walk", 1 s), `idle` (no animation), `rider` (the second entity),
// `once` and `loop` (wrappers of the animations "Walk" and "Loop").
class SubSceneFunctions : public SceneFunctions {
protected:
    // Builds in the order things depend on each other: folder and search path, animation packs,
    // models, entities, components, script globals. An ASSERT that fails here skips the test body,
    // but TearDown still runs, so process-wide settings are saved before they are changed.
    void SetUp() override
    {
        // The skeleton first: making it clears the model store.
        std::shared_ptr<VxModelSkeleton> skeleton = testsupport::raisedSkeleton();
        SceneFunctions::SetUp();
        // The transition time is a static of the animation class, which one test changes through
        // scripts. It is kept here so TearDown can put it back.
        transitionTime_ = engine::Animate3D::getTransitionTime();
        ASSERT_FALSE(folder_.path().empty());
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        // The paths are replaced and not extended, so a relative file name is looked up in this
        // test's folder alone.
        engine::FileUtils::getInstance()->setSearchPaths({folder_.path()});
        // animation() writes its packs below this folder, so it has to exist before the first
        // call. The names are joined without a separator, which means folder_.path() must end in
        // one.
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder_.path() + "data/animations"));

        auto imported = makeModel<VxModelSubScene>("Imported");
        imported->addChild(entity("Root"), true);
        // The skeleton goes into the same sub-scene as the root entity. Bones "root" and "tip"
        // reach the sprite through it, and both the animations and the joint calls address them by
        // name.
        imported->addChild(skeleton, true);
        auto sub = makeModel<VxModelComponentSubScene>("Sub");
        attributeOf<VxAttributeSubScene>(sub, "Scene")->setValue(imported, true);
        attributeOf<VxAttributeBool>(sub, "Enabled")->setValue(true, true);
        auto bare = makeModel<VxModelComponentSubScene>("Bare");
        // The two animations drive different bones and differ in length, 1 s and 2 s, so they can
        // play side by side and their ends can be told apart.
        walkModel_ = animation(41, "Walk", "root", 1.0f);
        loopModel_ = animation(42, "Loop", "tip", 2.0f);
        auto walk = makeModel<VxModelComponentKeyframeAnimation>("Walker");
        attributeOf<VxAttributeKeyframeAnimation>(walk, "Animation")->setValue(walkModel_, true);
        // The link is made between the models, before anything is built, and the component built
        // from the walker's model later finds its sub-scene through it. The idler gets neither a
        // link nor an animation.
        walk->attribute("Self")->connect(sub->attribute("Animation"), true);
        auto idle = makeModel<VxModelComponentKeyframeAnimation>("Idler");
        auto holder = entity("Host");
        for (const std::shared_ptr<VxModel>& c : std::vector<std::shared_ptr<VxModel>>{sub, bare, walk, idle}) {
            // Components are built from the children of the entity's asset, so they must be in
            // place before buildEntity(). The same models serve afterwards as keys to find the
            // built components.
            holder->asset()->addChild(c, true);
        }
        captureLog([&] {
            // The static cast relies on entity() having made an asset entity model.
            host_ = static_cast<VxEntityAssetCc*>(scene_->buildEntity(holder, nullptr, 0, true));
            rider_ = static_cast<VxEntityAssetCc*>(scene_->buildEntity(entity("Rider"), nullptr, 0, true));
            // A step of zero lets the new entities and components start up without moving any
            // animation forward.
            scene_->update(0.0f);
        });
        ASSERT_TRUE(host_ && rider_);
        // A component that was not built, or is of another class, comes out null here and stops
        // the setup at the ASSERT below instead of crashing a test.
        sub_ = dynamic_cast<VxComponentSubScene*>(host_->componentForModel(sub));
        bare_ = dynamic_cast<VxComponentSubScene*>(host_->componentForModel(bare));
        walk_ = dynamic_cast<VxComponentKeyframeAnimation*>(host_->componentForModel(walk));
        auto* idler = dynamic_cast<VxComponentKeyframeAnimation*>(host_->componentForModel(idle));
        ASSERT_TRUE(sub_ && bare_ && walk_ && idler);
        ASSERT_NE(sub_->sprite(), nullptr);
        // Without a sprite and skeleton, calls on `sub` would take the same empty path as those on
        // `bare`, and the tests would fail far from the cause.
        ASSERT_NE(sub_->sprite()->getSkeleton(), nullptr);
        define("sub", sub_->jsObject());
        define("bare", bare_->jsObject());
        define("walk", walk_->jsObject());
        define("idle", idler->jsObject());
        define("rider", rider_->jsObject());
        // wrap() is handed the bare context, so the realm in which the new wrappers are to live is
        // entered first.
        JSAutoRealm realm(cx(), host()->global());
        define("once", VxJsKeyframeAnimationModel::wrap(cx(), walkModel_));
        define("loop", VxJsKeyframeAnimationModel::wrap(cx(), loopModel_));
    }

    // Undoes SetUp after the base class has taken the scene down, so that running components are
    // gone before the animation cache and the model store are emptied. Search paths and transition
    // time are process-wide and would otherwise leak into later tests.
    void TearDown() override
    {
        if (top_ == nullptr) {
            // The test let the scene go.
            top_ = engine::Scene::create();
            // By the engine's convention create() leaves its result to the autorelease pool. The
            // fixture takes a reference of its own, as it had on the scene that the test released.
            top_->retain();
        }
        SceneFunctions::TearDown();
        engine::Animate3D::setTransitionTime(transitionTime_);
        engine::Animation3DCache::getInstance()->removeAllAnimations();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        VxModelController::getInstance()->clearAllModels();
    }

    // An entity model gets its asset here because components are hung on the asset and not on the
    // entity.
    static std::shared_ptr<VxModelEntityAsset> entity(const std::string& name)
    {
        auto model = makeModel<VxModelEntityAsset>(name);
        model->setAsset(makeModel<VxModelAsset>(name + " asset"));
        return model;
    }

    // A keyframe animation model whose pack moves the node (or bone) by one
    // unit along x over its duration.
    std::shared_ptr<VxModelKeyframeAnimation> animation(int id, const std::string& name, const std::string& node,
                                                        float duration)
    {
        // The length is written twice and both must agree: in the model, where scripts read it,
        // and in the pack, where the last key stands. For "Walk" the keys are x = 0 at 0 s and x =
        // 1 at 1 s, on the node "root".
        auto model = makeModel<VxModelKeyframeAnimation>(name);
        // The id is set before the file path is asked for, so the pack is written where the
        // finished model will look for it.
        model->setId(static_cast<std::uint32_t>(id));
        attributeOf<VxAttributeFloat>(model, "Duration")->setValue(duration, true);
        testsupport::AnimationPack pack;
        pack.nodes = {{node, {{0, {0, 0, 0}}, {duration, {1, 0, 0}}}}};
        // EXPECT and not ASSERT, as the fatal form cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(testsupport::writeFile(folder_.path() + model->filePath(), testsupport::animationPackBytes(pack)));
        return model;
    }

    // One frame: the actions step, then the scene.
    void frame()
    {
        // No main loop runs in the test, so the action manager is stepped by hand. Actions come
        // first, which lets the scene's update see the poses of the same frame.
        engine::Director::getInstance()->getActionManager()->update(kStep);
        scene_->update(kStep);
    }

    // Lives as long as the fixture, so a pack can still be loaded when a test first plays its
    // animation.
    testsupport::TempFolder folder_;
    std::vector<std::string> searchPaths_;
    float transitionTime_ = 0.0f;
    // The script wrappers do not keep their models alive, so the fixture holds them. The last test
    // resets these pointers to see the wrappers become empty.
    std::shared_ptr<VxModelKeyframeAnimation> walkModel_;
    std::shared_ptr<VxModelKeyframeAnimation> loopModel_;
    // This and the pointers below are borrowed from the scene. They dangle once the entity is
    // removed or the scene is released, and must not be followed after that.
    VxEntityAssetCc* host_ = nullptr;
    VxEntityAssetCc* rider_ = nullptr;
    VxComponentSubScene* sub_ = nullptr;
    VxComponentSubScene* bare_ = nullptr;
    VxComponentKeyframeAnimation* walk_ = nullptr;
};

// animation() makes a new wrapper per call, so scripts have to compare animations by name and not
// with ===. A missing animation shows up late: the getter still gives an object, and the error
// comes when its name or duration is read. Calling name() on a component is refused by the class
// check, and that message shows the method belongs to Asset Model.
TEST_F(SubSceneFunctions, AnimationModelsAndTheKeyframeComponentNameTheirAnimation)
{
    check({
        {"[once.name(), once.duration(), loop.name(), loop.duration()]", "[\"Walk\", 1, \"Loop\", 2]"},
        {"walk.animation().name()", "\"Walk\""},
        {"walk.animation() !== walk.animation()", "true"},
        // A component without an animation still gives an object, whose model is missing.
        {"idle.animation() === null", "false"},
        {"idle.animation().name()", "Error: null reference", kEnded},
        {"idle.animation().duration()", "Error: null reference", kEnded},
        {"once.name(1)", "Error: expecting 0 arguments", kEnded},
        {"once.duration(1)", "Error: expecting 0 arguments", kEnded},
        {"walk.animation(1)", "Error: expecting 0 arguments", kEnded},
        {"once.name.call(walk)", "TypeError: Asset Model.prototype.name called on incompatible Keyframe Animation",
         kEnded},
        {"new (once.constructor)()", "undefined"},
    });
}

// Covers the accepted forms of a vector, an object or three numbers, and what happens to parts
// left out: they count as 0 and do not keep the old value. So {y: 90} clears x and z, and a scale
// without y flattens the node. A string has none of the parts and gives the origin.
TEST_F(SubSceneFunctions, TheNodeIsPlacedInScriptUnitsAndTurnedAndScaledAsGiven)
{
    // The unreadable quaternion logs a line and sets the identity, as the following row shows: the
    // half turn about z from the row before is gone. Joints behave differently and keep their
    // rotation in that case.
    check({
        {"sub.position()", "JSVec3{x: 1, y: 2, z: 3}", kResult, "sub.setPosition({x: 1, y: 2, z: 3});"},
        {"sub.position()", "JSVec3{x: -1, y: 0, z: 0.5}", kResult, "sub.setPosition(-1, 0, 0.5);"},
        {"sub.position()", "JSVec3{x: 0, y: 0, z: 0}", kResult, "sub.setPosition('far');"},
        {"sub.rotation()", "JSVec3{x: 10, y: 20, z: 30}", kResult, "sub.setRotation(10, 20, 30);"},
        {"sub.rotation()", "JSVec3{x: 0, y: 90, z: 0}", kResult, "sub.setRotation({y: 90});"},
        {"[q.x, q.y, q.z, q.w]", "[0, 0, 1, 0]", kResult,
         "sub.setRotationQuat({x: 0, y: 0, z: 1, w: 0}); var q = sub.rotationQuat();"},
        {"sub.setRotationQuat(7)", "[Quaternion] Error parsing arguments", kWentOn},
        {"[q.x, q.y, q.z, q.w]", "[0, 0, 0, 1]", kResult, "var q = sub.rotationQuat();"},
        {"sub.scale()", "JSVec3{x: 2, y: 3, z: 4}", kResult, "sub.setScale(2, 3, 4);"},
        {"sub.scale()", "JSVec3{x: 1, y: 0, z: 1}", kResult, "sub.setScale({x: 1, z: 1});"},
        {"sub.setPosition(1, 2)", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"sub.setRotation()", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"sub.setScale(1, 2)", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"sub.setRotationQuat(1, 2)", "Error: expecting 1 argument - Quat", kEnded},
        {"sub.position(1)", "Error: expecting 0 arguments", kEnded},
        {"sub.rotation(1)", "Error: expecting 0 arguments", kEnded},
        {"sub.rotationQuat(1)", "Error: expecting 0 arguments", kEnded},
        {"sub.scale(1)", "Error: expecting 0 arguments", kEnded},
        // Without a node: zero and identity poses, setters that do nothing, no line.
        {"[bare.position(), bare.rotation(), bare.scale()]",
         "[JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}]", kResult,
         "bare.setPosition(1, 2, 3); bare.setRotation(1, 2, 3); bare.setScale(2, 2, 2);"},
        {"[q.x, q.y, q.z, q.w]", "[0, 0, 0, 1]", kResult,
         "bare.setRotationQuat({x: 1, y: 0, z: 0, w: 0}); var q = bare.rotationQuat();"},
    });
    // The scale set last had no y. The sprite itself must hold 0 here, which shows the earlier 3
    // was overwritten and the getter was not making the 0 up.
    EXPECT_EQ(sub_->sprite()->getScaleY(), 0.0f);
    // Set natively to see the conversion from one side: 50 node units are one script unit, so (50,
    // 100, 150) reads as (1, 2, 3). A round trip through the script alone would also pass with no
    // conversion at all.
    sub_->sprite()->setPosition3D(Vec3(50, 100, 150));
    check({{"sub.position()", "JSVec3{x: 1, y: 2, z: 3}"}});
}

// Plays one animation once and one looped, and follows their records until they go. Animations are
// addressed by their model, so another object, even the component that names one, is refused as an
// argument.
TEST_F(SubSceneFunctions, AnimationsPlayOnceOrLoopAndAreTunedByTheirModel)
{
    // Set before anything plays, so the 0.25 read back in the table comes from here and not from a
    // default.
    engine::Animate3D::setTransitionTime(0.25f);
    // An animation that is not playing reports -1 as its elapsed time, so it cannot be mistaken
    // for one that has just begun; its speed and transition time read 0.
    check({
        // Nothing plays yet.
        {"[sub.isAnimationPlaying(once), sub.animationTimeElapsed(once), sub.animationSpeed(once),"
         " sub.animationTransitionTime(once), sub.animations()]",
         "[false, -1, 0, 0, []]"},
        {"sub.animations().map(function (a) { return a.name(); })", "[\"Walk\", \"Loop\"]", kResult,
         "sub.playAnimation(once, false); sub.playAnimation(loop, true);"},
        {"[sub.isAnimationPlaying(once), sub.animationSpeed(loop), sub.animationTransitionTime(loop)]",
         "[true, 1, 0.25]"},
        {"sub.animationSpeed(loop)", "2", kResult, "sub.setAnimationSpeed(loop, 2);"},
        // A negative transition time changes nothing.
        {"sub.animationTransitionTime(loop)", "0.25", kResult, "sub.setAnimationTransitionTime(loop, -1);"},
        {"sub.animationTransitionTime(loop)", "0.5", kResult, "sub.setAnimationTransitionTime(loop, 0.5);"},
        {"sub.playAnimation(5)", "Error: argument 1 is not a Keyframe Animation Model", kEnded},
        {"sub.playAnimation(walk)", "Error: argument 1 is not a Keyframe Animation Model", kEnded},
        {"sub.isAnimationPlaying({})", "Error: argument 1 is not a Keyframe Animation Model", kEnded},
        // An animation model that is missing plays nothing.
        {"(sub.playAnimation(idle.animation()), sub.isAnimationPlaying(idle.animation()))", "false"},
        {"sub.playAnimation()", "Error: expecting 1 or 2 arguments - animation, looped[optional]", kEnded},
        {"sub.playAnimation(once, true, 1)", "Error: expecting 1 or 2 arguments - animation, looped[optional]", kEnded},
        {"sub.stopAnimation()", "Error: expecting 1 argument - animation", kEnded},
        {"sub.animations(1)", "Error: expecting 0 arguments", kEnded},
        {"sub.isAnimationPlaying()", "Error: expecting 1 argument - animation", kEnded},
        {"sub.animationTimeElapsed()", "Error: expecting 1 argument - animation", kEnded},
        {"sub.animationSpeed()", "Error: expecting 1 argument - animation", kEnded},
        {"sub.setAnimationSpeed(loop)", "Error: expecting 2 arguments - animation, speed", kEnded},
        {"sub.animationTransitionTime()", "Error: expecting 1 argument - animation", kEnded},
        {"sub.setAnimationTransitionTime(loop)", "Error: expecting 2 arguments - animation, time", kEnded},
    });
    // The script passed one animation, yet the value lands in the static shared by all of them.
    // That is why the fixture saves and restores it.
    EXPECT_FLOAT_EQ(engine::Animate3D::getTransitionTime(), 0.5f);
    // Three frames are 0.3 s, well within the 1 s of "Walk", so it must still be running and have
    // moved on.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    check({{"sub.animationTimeElapsed(once) > 0", "true"}});
    // Played once: its record goes when it is done; the looped one goes on until stopped.
    for (int i = 0; i < 15; ++i) {
        // With the 3 frames before, this makes 18 frames or 1.8 s. That is more than the 1 s of
        // "Walk" even with half a second of transition added. "Loop" runs at double speed, needs 1
        // s for its 2 s, and is still playing because it started over.
        frame();
    }
    // A length of 0 after the stop needs both records gone: that of "Walk" by itself at its end,
    // that of "Loop" through the call.
    check({
        {"[sub.isAnimationPlaying(once), sub.isAnimationPlaying(loop)]", "[false, true]"},
        {"sub.animations().length", "0", kResult, "sub.stopAnimation(loop);"},
        // Without a second argument an animation plays once too.
        {"sub.isAnimationPlaying(loop)", "true", kResult, "sub.playAnimation(loop);"},
    });
    // 25 frames are 2.5 s, enough for the 2 s of "Loop" and a transition of 0.5 s at normal speed.
    for (int i = 0; i < 25; ++i) {
        frame();
    }
    check({{"sub.isAnimationPlaying(loop)", "false"}});
}

// Reading a joint divides its translation by 50, writing does not multiply. A script that writes 1
// therefore reads 0.02 back, and has to write 100 to read 2. Rotation, scale and weight are passed
// through as they are.
TEST_F(SubSceneFunctions, JointsAreReadInScriptUnitsAndWrittenAsGiven)
{
    // Starts from a native override at full weight, so the getters have known values to report: 50
    // / 50 = 1 for x.
    sub_->setJointTransform("tip", Vec3(50, 0, 0), engine::Quaternion::identity(), Vec3(1, 1, 1), 1.0f);
    check({
        {"sub.jointTranslation('tip')", "JSVec3{x: 1, y: 0, z: 0}"},
        {"sub.jointScale('tip')", "JSVec3{x: 1, y: 1, z: 1}"},
        {"sub.jointWeight('tip')", "1"},
        {"sub.jointRotation('tip')", "JSVec3{x: 0, y: 0, z: 0}"},
        {"sub.setJointTranslation('tip', 1, 0, 0)", "undefined"},
    });
    Vec3 translation;
    engine::Quaternion rotation;
    Vec3 scale;
    float weight = 0.0f;
    // The script wrote just the translation. It arrives as 1 and not 50, while scale and weight
    // are still those set natively, so a setter for one part must carry the others over.
    sub_->jointTransform("tip", &translation, &rotation, &scale, &weight);
    EXPECT_EQ(translation, Vec3(1, 0, 0));
    EXPECT_EQ(scale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(weight, 1.0f);

    // The rows build on each other, with each setter leaving the joint's other parts for later
    // rows to read. {x: 100} reads as 100 / 50 = 2, with y and z at 0 because they were left out.
    // A bare string where a quaternion is expected logs a line, and the rotation of the row before
    // is still there.
    check({
        {"sub.jointTranslation('tip')", "JSVec3{x: 2, y: 0, z: 0}", kResult,
         "sub.setJointTranslation('tip', {x: 100});"},
        {"sub.jointScale('tip')", "JSVec3{x: 2, y: 3, z: 4}", kResult, "sub.setJointScale('tip', 2, 3, 4);"},
        {"sub.jointScale('tip')", "JSVec3{x: 0, y: 5, z: 0}", kResult, "sub.setJointScale('tip', {y: 5});"},
        // A bone at rest weighs 0; an override of its own weight shows it.
        {"sub.jointWeight('root')", "0", kResult},
        {"sub.jointWeight('root')", "0.5", kResult, "sub.setJointWeight('root', 0.5);"},
        {"r.x.toFixed(1) + ' ' + r.y.toFixed(1) + ' ' + r.z.toFixed(1)", "\"0.0 90.0 0.0\"", kResult,
         "sub.setJointRotation('tip', 0, 90, 0); var r = sub.jointRotation('tip');"},
        {"r.x.toFixed(1) + ' ' + r.y.toFixed(1) + ' ' + r.z.toFixed(1)", "\"0.0 0.0 45.0\"", kResult,
         "sub.setJointRotation('tip', {z: 45}); var r = sub.jointRotation('tip');"},
        {"[q.x, q.y, q.z, q.w]", "[1, 0, 0, 0]", kResult,
         "sub.setJointRotationQuat('tip', {x: 1, y: 0, z: 0, w: 0}); var q = sub.jointRotationQuat('tip');"},
        // A quaternion that cannot be read leaves the rotation.
        {"sub.setJointRotationQuat('tip', 'q')", "[Quaternion] Error parsing arguments", kWentOn},
        {"sub.jointRotationQuat('tip').x", "1"},
        // The weight and scale stay through the other setters.
        {"[sub.jointWeight('tip'), sub.jointScale('tip').y]", "[1, 5]"},
        // A bone that does not exist: the starting values, setters that do nothing.
        {"[sub.jointTranslation('nobody'), sub.jointRotation('nobody'), sub.jointScale('nobody'),"
         " sub.jointWeight('nobody')]",
         "[JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}, JSVec3{x: 0, y: 0, z: 0}, 0]", kResult,
         "sub.setJointTranslation('nobody', 1, 2, 3); sub.setJointWeight('nobody', 1);"},
        {"[q.x, q.y, q.z, q.w]", "[0, 0, 0, 1]", kResult, "var q = sub.jointRotationQuat('nobody');"},
        {"bare.jointTranslation('tip')", "JSVec3{x: 0, y: 0, z: 0}", kResult,
         "bare.setJointTranslation('tip', 1, 1, 1);"},
        {"sub.jointTranslation(5)", "Error: argument 1 is not a string", kEnded},
        {"sub.setJointScale(null, 1, 1, 1)", "Error: argument 1 is not a string", kEnded},
        {"sub.jointTranslation()", "Error: expecting 1 argument - joint", kEnded},
        {"sub.jointRotation('a', 1)", "Error: expecting 1 argument - joint", kEnded},
        {"sub.jointRotationQuat()", "Error: expecting 1 argument - joint", kEnded},
        {"sub.jointScale()", "Error: expecting 1 argument - joint", kEnded},
        {"sub.jointWeight()", "Error: expecting 1 argument - joint", kEnded},
        {"sub.setJointTranslation('tip', 1, 2)", "Error: expecting 2 arguments - joint, Vec3 or x,y,z", kEnded},
        {"sub.setJointRotation('tip')", "Error: expecting 2 arguments - joint, Vec3 or x,y,z", kEnded},
        {"sub.setJointScale('tip', 1, 2, 3, 4)", "Error: expecting 2 arguments - joint, Vec3 or x,y,z", kEnded},
        {"sub.setJointRotationQuat('tip', 1, 2, 3)", "Error: expecting 2 arguments - joint, Quat", kEnded},
        {"sub.setJointWeight('tip')", "Error: expecting 2 arguments - joint, weight", kEnded},
    });
}

// Weight 0 does not mean that a set value is dropped. With no animation on the bone, translation,
// rotation and scale take effect and the weight remains 0, so code that skips joints of weight 0
// would break this.
TEST_F(SubSceneFunctions, AJointThatNoAnimationDrivesTakesWhatIsSetAtWeightZero)
{
    check({
        {"sub.jointWeight('tip')", "0"},
        // Written unscaled, read in script units.
        {"sub.jointTranslation('tip')", "JSVec3{x: 0.02, y: 0, z: 0}", kResult,
         "sub.setJointTranslation('tip', 1, 0, 0);"},
        {"sub.jointScale('tip')", "JSVec3{x: 2, y: 3, z: 4}", kResult, "sub.setJointScale('tip', {x: 2, y: 3, z: 4});"},
        {"r.x.toFixed(1) + ' ' + r.y.toFixed(1) + ' ' + r.z.toFixed(1)", "\"0.0 90.0 0.0\"", kResult,
         "sub.setJointRotation('tip', 0, 90, 0); var r = sub.jointRotation('tip');"},
        {"sub.jointWeight('tip')", "0"},
    });
    // The skeleton shows it and keeps it through later updates.
    engine::Skeleton3D* skeleton = sub_->sprite()->getSkeleton();
    // Updated twice on purpose: a value that was applied once and then overwritten by the rest
    // pose would pass after a single update.
    skeleton->updateBoneMatrix();
    skeleton->updateBoneMatrix();
    const engine::Mat4& local = skeleton->getBoneByName("tip")->getLocalMat();
    // Checked on the bone itself, where the translation is the unscaled 1. The script reads the
    // same value as 1 / 50 = 0.02 on the next line. The distance allows for rounding in the
    // matrix.
    EXPECT_LT(local.getTranslation().distance(Vec3(1, 0, 0)), 1e-5f);
    check({{"sub.jointTranslation('tip')", "JSVec3{x: 0.02, y: 0, z: 0}"}});
}

// An entity is attached by moving it under a node that follows the bone. The refusals come first,
// and null has its own message, separate from an object of the wrong class.
TEST_F(SubSceneFunctions, AnEntityRidesOnABone)
{
    check({
        {"sub.attachEntity('tip', null)", "Error: entity cannot be null", kEnded},
        {"sub.attachEntity('tip', walk)", "Error: argument 2 is not an Entity", kEnded},
        {"sub.attachEntity(3, rider)", "Error: argument 1 is not a string", kEnded},
        {"sub.attachEntity('tip')", "Error: expecting 2 arguments - joint, entity", kEnded},
        {"sub.attachEntity('nobody', rider)", "undefined"},
    });
    // The unknown bone was accepted without an error, so the parent is the proof that nothing
    // happened: the rider is still directly in the scene.
    EXPECT_EQ(rider_->getParent(), scene_);
    check({{"sub.attachEntity('tip', rider)", "undefined"}});
    // The parent comes back as a general node, so the cast tells whether the rider now hangs on an
    // attach node and not on some other one.
    EXPECT_NE(dynamic_cast<engine::AttachNode*>(rider_->getParent()), nullptr);
    // The rider goes: its twin is empty.
    scene_->removeEntity(rider_, true);
    captureLog([this] { pool_.clear(); });
    check({{"sub.attachEntity('tip', rider)", "Error: null reference", kEnded}});
}

// Separates two lifetimes. Twins of components become empty with the scene, while animation
// wrappers last as long as their model does.
TEST_F(SubSceneFunctions, TwinsOfComponentsGoneAndKeptWrappersReportNullReference)
{
    // The row exists for its preparation; the expression itself is a placeholder. Objects are kept
    // in a global so they stay reachable after their native side is gone, and a looped animation
    // is left running so the scene is let go in the middle of playing.
    check({{"0", "0", kResult,
            "globalThis.kept = [sub.animations(), walk.animation(), idle.animation(), sub, walk];"
            " sub.playAnimation(loop, true);"}});
    captureLog([this] {
        // The scene leaves the stage before its reference is dropped, since the release may end
        // it. The null tells TearDown to supply a new one. From here on the test works through
        // script globals, because the fixture's pointers into the scene dangle.
        top_->onExit();
        top_->release();
        top_ = nullptr;
        pool_.clear();
    });
    // The rows are generated because the calls differ while the answer is the same.
    std::vector<Row> rows;
    // Each call has a valid number of arguments, as a wrong count is reported with another
    // message. `once` still has its model at this point, so in the animation calls the thing
    // missing is the component.
    for (const char* call : {"position()",
                             "setPosition(1, 2, 3)",
                             "rotation()",
                             "setRotation({})",
                             "rotationQuat()",
                             "setRotationQuat({})",
                             "scale()",
                             "setScale({})",
                             "playAnimation(once)",
                             "stopAnimation(once)",
                             "animations()",
                             "isAnimationPlaying(once)",
                             "animationTimeElapsed(once)",
                             "animationSpeed(once)",
                             "setAnimationSpeed(once, 1)",
                             "animationTransitionTime(once)",
                             "setAnimationTransitionTime(once, 1)",
                             "jointTranslation('tip')",
                             "setJointTranslation('tip', {})",
                             "jointRotation('tip')",
                             "setJointRotation('tip', {})",
                             "jointRotationQuat('tip')",
                             "setJointRotationQuat('tip', {})",
                             "jointScale('tip')",
                             "setJointScale('tip', {})",
                             "jointWeight('tip')",
                             "setJointWeight('tip', 1)",
                             "attachEntity('tip', rider)"}) {
        rows.push_back({std::string("sub.") + call, "Error: null reference", kEnded});
    }
    rows.push_back({"walk.animation()", "Error: null reference", kEnded});
    // The wrapper came from a component that is now gone, yet it still answers: it is tied to the
    // model, which the fixture holds.
    rows.push_back({"kept[1].name()", "\"Walk\""});
    check(rows);
    // The models leave the store: the wrappers kept are empty.
    walkModel_.reset();
    loopModel_.reset();
    model_.reset();
    // The fixture's own pointers are dropped first, then the store's, because a single remaining
    // owner would keep a model alive and its wrapper answering.
    VxModelController::getInstance()->clearAllModels();
    // One wrapper came from the component and one from the fixture, both for "Walk". They go empty
    // together, so a wrapper watches the model and does not own it.
    check({{"kept[1].name()", "Error: null reference", kEnded}, {"once.duration()", "Error: null reference", kEnded}});
}
