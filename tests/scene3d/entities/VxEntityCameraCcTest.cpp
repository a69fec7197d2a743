/*
 * Checks a 3D scene's camera from its model attributes down to node transforms, projection
 * matrices and window points. The usual path is to fill in a scene model with a camera child,
 * start the scene, step it with update and read the result from the camera, its rig node or its
 * engine lens; the keyframe test builds the camera directly instead. Positions set on models are
 * in model units and reach the nodes times 50. Follow moves and script overrides show only after
 * an update, while lens settings are checked right after the call that sets them. Expected volumes
 * and screen points rest on the 1136 by 640 window opened in SetUp.
 */
#include "scene3d/entities/VxEntityCameraCc.h"

#include "scene3d/VxScene3DFixture.h"

#include "bindings/VxJsCamera.h"
#include "core/VxLog.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "scene3d/VxMath3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Mat4;
using engine::Quaternion;
using engine::Vec2;
using engine::Vec3;

// Works before the scene starts and on a running one: the projection test changes a text this way
// and finds the lens matrix changed without an update.
void setText(const std::shared_ptr<VxModel>& model, const char* name, const std::string& value)
{
    boundAttribute<VxAttributeStringList>(*model, name)->setValue(value, false);
}

void setVector(const std::shared_ptr<VxModel>& model, const char* name, const Vec3& value)
{
    boundAttribute<VxAttributeVector3D>(*model, name)->setValue(value, false);
}

// Compares each axis on its own, so a failure names the axis that is off. The default tolerance
// suits node units, where the expected values run to the hundreds.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tolerance is much tighter than for positions because projection elements are small: the x
// scale of the 1136 wide orthographic volume is 2 / 1136, about 0.0018, so a slack of 1e-3 would
// let a badly wrong width through.
void expectSameMatrix(const Mat4& actual, const Mat4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
    }
}

// False as soon as one element is NaN or infinite, which is what a division by a zero height or a
// zero depth range would leave in a projection.
bool isFinite(const Mat4& matrix)
{
    for (float value : matrix.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

class VxEntityCameraCcTest : public VxScene3DFixture {
protected:
    void SetUp() override { openWindow(); }

    // A scene whose camera follows the characters placed at the positions
    // (model units), each an actor of an asset of its own.
    VxEntityCameraCc* cameraFollowing(const std::vector<Vec3>& characters, const std::string& follow,
                                      const Vec3& offset, const Vec3& threshold, const Vec3& force)
    {
        std::shared_ptr<VxModelScene> model = sceneModel();
        std::shared_ptr<VxModelCamera> camera = child<VxModelCamera>(model, "Camera");
        setText(camera, "Position Follow", follow);
        setVector(camera, "Follow Offset", offset);
        setVector(camera, "Follow Threshold", threshold);
        setVector(camera, "Follow Force", force);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            std::shared_ptr<VxModelEntityAsset> entity = assetEntity(model, "hero " + std::to_string(i), true);
            // Ids count up from 7001 in the order of the positions, so a follow text of "7002"
            // picks the second character. They are set before the scene starts.
            entity->asset()->setId(static_cast<std::uint32_t>(7001 + i));
            entity->setPosition(characters[i]);
        }
        // Kept in the fixture because the caller steps this scene and stopScene ends it; only the
        // camera is returned.
        scene_ = start(model);
        return scene_->camera();
    }

    // Ends the running scene so that a test can start another one in the same body. Both raw
    // pointers are nulled because they would otherwise still point at the scene just given up; a
    // camera returned by cameraFollowing must not be used after this call either.
    void stopScene()
    {
        pool_.clear();
        top_->onExit();
        top_->release();
        top_ = nullptr;
        scene_ = nullptr;
    }

    // Set by cameraFollowing and null again after stopScene. Tests that call start themselves keep
    // their own local pointer and leave this one null.
    VxScreenScene3D* scene_ = nullptr;
};

TEST_F(VxEntityCameraCcTest, PositionFollowBlendsTowardTheGoalOutsideItsDeadZone)
{
    // One row of the table: a fresh scene is built from it, stepped for the given frames and
    // compared with the expected place. Characters, offset and threshold are in model units while
    // the expected place is in node units, so the two can't be compared without the factor of 50.
    struct Case {
        const char* what;
        std::vector<Vec3> characters; // model units
        std::string follow;
        Vec3 offset, threshold, force; // model units but the force
        int frames;
        Vec3 expected; // node units
    };
    const Vec3 noZone(0, 0, 0);
    const Vec3 jump(1, 1, 1);
    const Vec3 half(0.5f, 0.5f, 0.5f);
    // The camera starts at the origin in each row. With force 0.5 the goal is 2 * 50 + 1 * 50 =
    // 150, so the first frame reaches 75 and the second adds half of the remaining 75, giving
    // 112.5. A threshold of 2 is a zone of 100, so a goal at 150 pulls the camera only by the 50
    // that stick out. The mean of (2, 0, 0) and (4, 2, 0) is (3, 1, 0), hence (150, 50, 0).
    const std::vector<Case> cases = {
        {"force 1 sits on goal + offset at once", {{2, 0, 0}}, "-2", {1, 0, 0}, noZone, jump, 1, {150, 0, 0}},
        {"force 0.5 covers half the rest each frame", {{2, 0, 0}}, "-2", {1, 0, 0}, noZone, half, 2, {112.5f, 0, 0}},
        {"a goal 150 ahead with a zone of 100 moves to 50", {{3, 0, 0}}, "-2", {}, {2, 0, 0}, jump, 1, {50, 0, 0}},
        {"a goal 80 ahead inside the zone leaves it still", {{1.6f, 0, 0}}, "-2", {}, {2, 0, 0}, jump, 1, {}},
        {"no character: toward the offset around the origin", {}, "-2", {1, 2, 3}, noZone, half, 1, {25, 50, 75}},
        {"the mean of the characters", {{2, 0, 0}, {4, 2, 0}}, "-2", {}, noZone, jump, 1, {150, 50, 0}},
        {"only the characters of the asset id", {{2, 0, 0}, {4, 2, 0}}, "7002", {}, noZone, jump, 1, {200, 100, 0}},
        {"an asset id without characters: the offset", {{2, 0, 0}}, "99", {0, 1, 0}, noZone, jump, 1, {0, 50, 0}},
        {"no follow: no move", {{2, 0, 0}}, "0", {1, 1, 1}, noZone, jump, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VxEntityCameraCc* camera = cameraFollowing(c.characters, c.follow, c.offset, c.threshold, c.force);
        ASSERT_NE(camera, nullptr);
        for (int frame = 0; frame < c.frames; ++frame) {
            // A step of zero seconds still moves the camera: the blend counts frames, not time,
            // which keeps the expected numbers exact.
            scene_->update(0.0f);
        }
        // The qualified call reads the node's real position. The camera's own getPosition3D
        // answers with the script override, even one that has not been applied yet.
        expectNear(camera->engine::Node::getPosition3D(), c.expected);
        stopScene();
    }
}

TEST_F(VxEntityCameraCcTest, RotationFollowComposesTheCharactersRotations)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // With this value both characters count, so the goal is the product of their two rotations.
    setText(child<VxModelCamera>(model, "Camera"), "Rotation Follow", "-3");
    assetEntity(model, "first", true)->setRotation(Vec3(90, 0, 0));
    assetEntity(model, "second", true)->setRotation(Vec3(0, 90, 0));
    VxScreenScene3D* scene = start(model);
    VxEntityCameraCc* camera = scene->camera();
    // A smoothing of 1 covers the whole turn in one update, so the goal itself can be checked.
    camera->setRotationFollowSmooth(1.0f);
    scene->update(0.0f);

    const Quaternion expected = quaternionFromRotation(90, 0, 0) * quaternionFromRotation(0, 90, 0);
    // Quarter turns about different axes do not commute. Checking that the swapped product is
    // clearly missed pins the order to first times second, as the characters were added.
    const Quaternion other = quaternionFromRotation(0, 90, 0) * quaternionFromRotation(90, 0, 0);
    EXPECT_LT(quaternionAngle(camera->getRotationQuat(), expected), 1e-3f);
    EXPECT_GT(quaternionAngle(camera->getRotationQuat(), other), 0.1f);

    // The default smoothing turns a little of the way per frame.
    camera->setRotationFollowSmooth(0.03f);
    // Puts the node back through the base class, since the camera's own setRotationQuat would
    // record a script override instead.
    camera->engine::Node::setRotationQuat(Quaternion::IDENTITY);
    scene->update(0.0f);
    const float turned = quaternionAngle(camera->getRotationQuat(), Quaternion::IDENTITY);
    // The two quarter turns make one turn of 120 degrees, so a single frame at 0.03 should cover
    // 3.6 degrees of it.
    EXPECT_NEAR(turned, 0.03f * quaternionAngle(expected, Quaternion::IDENTITY), 1e-3f);
}

TEST_F(VxEntityCameraCcTest, ScriptOverridesApplyAtTheNextUpdateTheLastWinning)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelCamera> cameraModel = child<VxModelCamera>(model, "Camera");
    cameraModel->setPosition(Vec3(0, 0, 2));
    VxEntityCameraCc* camera = start(model)->camera();
    camera->scene()->update(0.0f);
    // The model's place is the rig's; this node starts at the origin.
    expectNear(camera->rigNode()->getPosition3D(), Vec3(0, 0, 100));
    expectNear(camera->getNodeToParentTransform().getTranslation(), Vec3(0, 0, 0));

    camera->setPosition3D(Vec3(10, 0, 0));
    // Replaces the position set just before instead of adding to it: the result is (0, 20, 0), not
    // (10, 20, 0).
    camera->setPosition3D(Vec3(0, 20, 0));
    camera->setRotation3D(Vec3(0, 90, 0));
    // The getters already answer with the pending values although the node's transform has not
    // moved, so a script reads back what it set within the same frame.
    EXPECT_EQ(camera->getPosition3D(), Vec3(0, 20, 0));
    EXPECT_EQ(camera->getRotation3D(), Vec3(0, 90, 0));
    expectNear(camera->getNodeToParentTransform().getTranslation(), Vec3(0, 0, 0));
    camera->scene()->update(0.0f);
    expectNear(camera->getNodeToParentTransform().getTranslation(), Vec3(0, 20, 0));
    // The rig's point turns with the override: (0, 0, 100) about y by 90
    // degrees in the script convention.
    const Vec3 rig = camera->rigNode()->getNodeToWorldTransform().getTranslation();
    // The rig hangs below the overridden node, so its world place is the override's position plus
    // its own local offset turned by the override's rotation.
    expectNear(rig, Vec3(0, 20, 0) + eulerToQuaternion(0, 90, 0) * Vec3(0, 0, 100));

    // A quaternion override composes after the Euler one; a non-finite one is not applied.
    camera->setRotation3D(Vec3(0, 0, 0));
    // A NaN taken into the node would spread to its children and make the comparison below fail.
    // The rig has to stay at the point measured before these two calls, so the earlier 90 degree
    // turn is still in place.
    camera->setRotationQuat(Quaternion(NAN, 0, 0, 1));
    camera->scene()->update(0.0f);
    expectNear(camera->rigNode()->getNodeToWorldTransform().getTranslation(), rig);
}

TEST_F(VxEntityCameraCcTest, KeyframesMoveTheRigWithoutLoopingEvenWithoutAScene)
{
    auto model = makeModel<VxModelCamera>("Keyed");
    model->setPosition(Vec3(0, 1, 0));
    model->addPositionKey(Vec3(0, 0, 0), 0.0f);
    model->addPositionKey(Vec3(2, 0, 0), 1.0f);
    boundAttribute<VxAttributeBool>(*model, "Looped")->setValue(true, true);
    // Together with Looped this would wrap a plain entity after 30 frames, one second. The camera
    // has to run past that point.
    boundAttribute<VxAttributeInt>(*model, "Duration")->setValue(30, true);
    // No scene owns this camera, so the test holds its only reference and releases it at the end.
    auto* camera = new VxEntityCameraCc(model, nullptr);
    ASSERT_TRUE(camera->isAnimated());
    for (int step = 0; step < 90; ++step) {
        camera->update(1.0f / 60.0f);
    }
    // A second and a half: no wrap, the pose at that time on top of the model's.
    EXPECT_NEAR(camera->animationTime(), 1.5f, 1e-4f);
    // The key's offset is added to the model's position while both are in model units, and the sum
    // is scaled once.
    const Vec3 expected = (Vec3(0, 1, 0) + model->positionAt(camera->animationTime())) * 50.0f;
    expectNear(camera->rigNode()->getPosition3D(), expected);
    // Keyframes move the rig alone; the camera's own node stays free for follow moves and script
    // overrides.
    expectNear(camera->engine::Node::getPosition3D(), Vec3(0, 0, 0));
    camera->release();
}

TEST_F(VxEntityCameraCcTest, ProjectionFollowsTheModeAndKeepsTheLastGoodVolume)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelCamera> cameraModel = child<VxModelCamera>(model, "Camera");
    setText(cameraModel, "Projection", "kCustom");
    VxEntityCameraCc* camera = start(model)->camera();
    engine::Camera* lens = camera->camera();
    EXPECT_EQ(lens->getCameraFlag(), engine::CameraFlag::USER1);
    // A custom mode without a matrix cannot be shown, so the model's setting ends up as orthogonal
    // here, with half the window to each side: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(camera->projection(), "kOrthogonal");
    Mat4 expected;
    Mat4::createOrthographicOffCenter(-568, 568, -320, 320, 1, 4000, &expected);
    expectSameMatrix(lens->getProjectionMatrix(), expected);

    // The field of view waits for the perspective mode.
    camera->setFieldOfView(30);
    expectSameMatrix(lens->getProjectionMatrix(), expected);
    // Asked for by script while no matrix has been given, the custom mode turns into perspective,
    // which now picks up the 30 degrees stored above. Only setProjectionMatrix leads to "kCustom".
    camera->setProjection("kCustom");
    EXPECT_EQ(camera->projection(), "kPerspective");
    Mat4::createPerspective(30, 1136.0f / 640.0f, 1, 4000, &expected);
    expectSameMatrix(lens->getProjectionMatrix(), expected);

    const Mat4 custom = Mat4::createScale(Vec3(2, 3, 4));
    camera->setProjectionMatrix(custom);
    EXPECT_EQ(camera->projection(), "kCustom");
    expectSameMatrix(lens->getProjectionMatrix(), custom);

    // The model's lens settings apply as they change.
    setText(cameraModel, "Projection", "kPerspective");
    boundAttribute<VxAttributeFloat>(*cameraModel, "Render Distance")->setValue(500, false);
    Mat4::createPerspective(30, 1136.0f / 640.0f, 1, 500, &expected);
    expectSameMatrix(lens->getProjectionMatrix(), expected);

    // A window of no height, an orthographic scale of 0, equal planes: the
    // last good projection stays, and one line says so.
    std::vector<std::string> lines;
    // The previous target is kept and given back below, because lines is a local that must not
    // receive log output after this test.
    std::vector<std::string>* before = captureLogLines(&lines);
    openWindow(1136, 0);
    EXPECT_FALSE(camera->applyProjection());
    // The angle is stored even though no projection can be built from a window of no height. It
    // shows up in the last check of this test as 45 degrees.
    camera->setFieldOfView(45);
    openWindow(1136, 640);
    // The near plane now equals the far plane of 500, so neither this call nor the change of mode
    // after it has a usable volume. Setting the near plane to 1 makes the orthographic volume
    // valid, and it is this one that has to survive the scale of 0.
    camera->setNearPlane(500);
    camera->setProjection("kOrthogonal");
    camera->setNearPlane(1);
    camera->setOrthoScale(0);
    captureLogLines(before);
    EXPECT_TRUE(isFinite(lens->getProjectionMatrix()));
    Mat4::createOrthographicOffCenter(-568, 568, -320, 320, 1, 500, &expected);
    expectSameMatrix(lens->getProjectionMatrix(), expected);
    // Several settings in a row were unusable, yet the log holds a single line, so repeated
    // failures do not flood it.
    EXPECT_EQ(lines.size(), 1u);

    // A resize refits the aspect.
    camera->setProjection("kPerspective");
    openWindow(1000, 1000);
    EXPECT_TRUE(camera->applyProjection());
    Mat4::createPerspective(45, 1, 1, 500, &expected);
    expectSameMatrix(lens->getProjectionMatrix(), expected);
}

TEST_F(VxEntityCameraCcTest, WindowPointsRaysAndWorldPointsAgree)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelCamera> cameraModel = child<VxModelCamera>(model, "Camera");
    setText(cameraModel, "Projection", "kPerspective");
    // Up and back from the origin, looking down at it.
    cameraModel->setPosition(Vec3(0, 10, 10));
    cameraModel->setRotation(Vec3(-45, 0, 0));
    VxScreenScene3D* scene = start(model);
    VxEntityCameraCc* camera = scene->camera();
    const Vec2 centre(568, 320);

    // From (0, 10, 10) a pitch of -45 degrees looks along (0, -1, -1), straight through the
    // origin, so the origin must land on the window's centre.
    const Vec2 origin = scene->worldToScreen(Vec3(0, 0, 0));
    EXPECT_NEAR(origin.x, centre.x, 1e-2f);
    EXPECT_NEAR(origin.y, centre.y, 1e-2f);
    // From the bottom for the scene (as touches are), from the top unflipped.
    const Vec3 above(0, 1, 0);
    EXPECT_GT(scene->worldToScreen(above).y, centre.y);
    // The same point measured from the other edge: the two heights add up to the window's 640.
    EXPECT_NEAR(camera->worldToScreen(above, false).y, 640 - scene->worldToScreen(above).y, 1e-2f);

    expectNear(scene->screenToWorld(centre), Vec3(0, 0, 0));
    // 232 pixels right of the centre on the same row: x must grow while the point stays at height
    // 0.
    const Vec3 right = scene->screenToWorld(Vec2(800, 320));
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);

    const engine::Ray ray = camera->screenRay(centre, true);
    // This call takes points relative to the window's centre, so (0, 0) is the same place as (568,
    // 320) in window pixels.
    const engine::Ray fromPoints = camera->screenPointRay(Vec2(0, 0));
    expectNear(ray._direction, fromPoints._direction);
    expectNear(ray._direction, Vec3(0, -1, -1) * (1 / std::sqrt(2.0f)));
    // The near point of the ray is the unprojection at depth 0, in model units.
    expectNear(camera->screenToWorld(Vec3(568, 320, 0), true) * 50, ray._origin);
    // Here depth runs from -1 at the near plane, not from 0, and the result is already in node
    // units.
    expectNear(camera->unprojectPoint(Vec3(0, 0, -1)), ray._origin);
}

TEST_F(VxEntityCameraCcTest, TheSceneCameraHasATwinOfClassCamera)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    child<VxModelCamera>(model, "Camera");
    VxEntityCameraCc* camera = start(model)->camera();
    ASSERT_NE(camera->jsObject(), nullptr);
    // Goes from the camera to its script object and back, so the link has to hold in both
    // directions.
    EXPECT_EQ(VxJsCamera::nativeOf(camera->jsObject()), camera);
}

TEST_F(VxEntityCameraCcTest, WithoutACameraPointsAreZero)
{
    VxScreenScene3D* scene = start(sceneModel());
    ASSERT_EQ(scene->camera(), nullptr);
    // With no camera to ask, each conversion has to answer with zeros instead of reaching through
    // the null pointer.
    EXPECT_EQ(scene->screenToWorld(Vec2(568, 320)), Vec3(0, 0, 0));
    EXPECT_EQ(scene->worldToScreen(Vec3(1, 2, 3)), Vec2(0, 0));
    EXPECT_EQ(scene->eyePosition(), Vec3(0, 0, 0));
}

} // namespace
