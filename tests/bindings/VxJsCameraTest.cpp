/*
 * Drives a perspective camera through its script object and compares the answers with the native
 * camera entity. The tests cover pose, lens, follow settings, projection kinds and the conversions
 * between screen and world. Script positions are 1/50 of node units, so (1, 2, 3) in script is
 * (50, 100, 150) on the entity. The window has to be in place before the scene is built and has to
 * outlast it. Two of the tests delete the camera and then go on using script objects that still
 * refer to it.
 */
#include "bindings/VxJsCamera.h"

#include "ScriptSceneFixture.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "scene3d/entities/VxEntityCameraCc.h"

// The scene of the scene functions with a perspective camera 10 units out
// on z (looking down -z) in a 1136 x 640 window, its twin the global
// `camera`.
class CameraFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        window_ = new engine::GLView();
        window_->setFrameSize(1136.0f, 640.0f);
        window_->setDesignResolutionSize(1136.0f, 640.0f, engine::ResolutionPolicy::EXACT_FIT);
        // The director gets its window before the base set-up builds the scene. Screen conversions
        // in the tests rely on its 1136 x 640 size, whose middle is (568, 320).
        engine::Director::getInstance()->setOpenGLView(window_);
        SceneFunctions::SetUp();
        camera_ = scene_->camera();
        // Stops the test here if the scene came up without a camera, before the pointer is used.
        ASSERT_NE(camera_, nullptr);
        define("camera", camera_->jsObject());
    }

    // The reverse of SetUp: the scene goes while the window still exists, then the director lets
    // go of the window, and last the fixture gives up the reference it got from new.
    void TearDown() override
    {
        SceneFunctions::TearDown();
        engine::Director::getInstance()->setOpenGLView(nullptr);
        window_->release();
    }

    // The camera has to be part of the scene model by the time SetUp asks the scene for its
    // camera.
    void extendModel(VxModelScene& scene) override
    {
        auto camera = makeModel<VxModelCamera>("Camera");
        boundAttribute<VxAttributeStringList>(*camera, "Projection")->setValue("kPerspective", false);
        // In script units; the node side sees 10 * 50 = 500.
        camera->setPosition(engine::Vec3(0.0f, 0.0f, 10.0f));
        scene.addChild(camera, true);
    }

    // Deletes the camera entity as the scene does with a removed entity.
    void deleteCamera()
    {
        // remove() alone is not enough: the entity goes with the next update of the scene and the
        // clearing of the pool.
        camera_->remove();
        captureLog([this] {
            scene_->update(0.0f);
            pool_.clear();
        });
        // The entity is gone, so the raw pointer must not be used any more.
        camera_ = nullptr;
    }

    engine::GLView* window_ = nullptr;
    VxEntityCameraCc* camera_ = nullptr;
};

TEST_F(CameraFunctions, PoseLensAndFollowSettings)
{
    // The rows share one camera, so later rows see what earlier ones set. worldPosition() and
    // worldRotation() still give the starting pose, (0, 0, 10) and no turn, after rows that set a
    // position and a rotation: those setters do not show in the world pose at once. A wrong count
    // ends the script silently for setPosition, whereas most of the other methods give a message.
    check({
        {"camera.position()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult, "camera.setPosition(1, 2, 3);"},
        {"camera.setPosition(1)", "", kEndedSilent},
        {"camera.setPosition(1, 2, 3, 4)", "", kEndedSilent},
        {"camera.rotation()", "JSVec3{x: 10, y: 20, z: 30}", ScriptOutcome::kResult, "camera.setRotation(10, 20, 30);"},
        {"camera.setRotation(1)", "Error: expecting 3 arguments - x,y,z", kEnded},
        {"camera.setRotationQuat(Quaternion.fromEuler(0, 90, 0))", "undefined"},
        {"camera.setRotationQuat()", "Error: expecting 1 argument - Quaternion", kEnded},
        {"camera.worldPosition()", "JSVec3{x: 0, y: 0, z: 10}"},
        {"camera.worldPosition(1)", "Error: expecting 0 arguments", kEnded},
        {"(function (q) { return [q.x, q.y, q.z, q.w]; })(camera.worldRotation())", "[0, 0, 0, 1]"},
        {"camera.setWorldPosition(1, 2)", "Error: expecting 3 arguments - x,y,z", kEnded},
        {"camera.rotationFollowSmooth()", "0.03"},
        {"camera.rotationFollowSmooth()", "0.5", ScriptOutcome::kResult, "camera.setRotationFollowSmooth(0.5);"},
        {"camera.setRotationFollowSmooth()", "Error: expecting 1 argument - float", kEnded},
        {"camera.setPositionFollow(1)", "Error: argument 1 is not a string", kEnded},
        {"camera.setPositionFollow()", "Error: expecting 1 argument - String (name of follow attribute)", kEnded},
        {"camera.fieldOfView()", "45", ScriptOutcome::kResult, "camera.setFieldOfView(45);"},
        {"camera.setFieldOfView()", "Error: expecting 1 argument - float", kEnded},
        {"camera.fieldOfView(1)", "Error: expecting 0 arguments", kEnded},
        {"camera.orthoScale()", "2", ScriptOutcome::kResult, "camera.setOrthoScale(2);"},
        {"camera.setOrthoScale()", "Error: expecting 1 argument - scale", kEnded},
        {"[camera.nearPlane(), camera.farPlane()]", "[2, 900]", ScriptOutcome::kResult,
         "camera.setNearPlane(2); camera.setFarPlane(900);"},
        {"camera.setNearPlane()", "Error: expecting 1 argument - plane", kEnded},
        {"camera.setFarPlane(1, 2)", "Error: expecting 1 argument - plane", kEnded},
        {"camera.farPlane(1)", "Error: expecting 0 arguments", kEnded},
        // Follow vectors: an object whatever the count, x, y, z, or zero.
        {"camera.followOffset()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult,
         "camera.setFollowOffset(new JSVec3(1, 2, 3));"},
        {"camera.followOffset()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult,
         "camera.setFollowOffset(1, 2, 3);"},
        {"camera.followOffset()", "JSVec3{x: 0, y: 0, z: 0}", ScriptOutcome::kResult, "camera.setFollowOffset(7);"},
        {"camera.followForce()", "JSVec3{x: 4, y: 0, z: 0}", ScriptOutcome::kResult,
         "camera.setFollowForce({x: 4}, 'a', 'b');"},
        {"camera.followThreshold()", "JSVec3{x: 5, y: 6, z: 7}", ScriptOutcome::kResult,
         "camera.setFollowThreshold(5, 6, 7);"},
        {"camera.setFollowThreshold(5, 6)", "Error: expecting 1 or 3 arguments - x, y, z or Vec3 obj", kEnded},
        {"camera.followForce(1)", "Error: expecting 0 arguments", kEnded},
        {"camera.setPosition.call(scene, 1, 2, 3)",
         "TypeError: Camera.prototype.setPosition called on incompatible Scene", kEnded},
    });
    // The position is scaled by 50 on its way to the entity, whereas the follow vectors arrive as
    // given. The offset is zero because the last call that set it passed a plain 7, and the
    // threshold is still (5, 6, 7) because the call with two numbers was refused.
    EXPECT_EQ(camera_->getPosition3D(), engine::Vec3(50, 100, 150));
    EXPECT_EQ(camera_->followOffset(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(camera_->followThreshold(), engine::Vec3(5, 6, 7));

    // Two numbers place the node itself, unscaled.
    check({{"camera.setPosition(4, 5)", "undefined"}});
    EXPECT_EQ(camera_->getPositionX(), 4.0f);
    EXPECT_EQ(camera_->getPositionY(), 5.0f);
    // The getters read different values: getPositionX and getPositionY give the node's own 4 and
    // 5, while getPosition3D still answers with the result of the earlier call with three numbers.
    EXPECT_EQ(camera_->getPosition3D(), engine::Vec3(50, 100, 150));
}

TEST_F(CameraFunctions, SetWorldPositionGoesThroughBothTransformsToTheNodeItself)
{
    // The entity node at the origin, the engine camera 500 node units out on
    // z below it: (1, 2, 3) becomes (50, 100, 150 - 500).
    check({{"camera.setWorldPosition(1, 2, 3)", "undefined"}});
    // The tolerance allows for float rounding in the matrix steps.
    EXPECT_NEAR(camera_->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(camera_->getPositionY(), 100.0f, 1e-3f);
    EXPECT_NEAR(camera_->getPositionZ(), -350.0f, 1e-3f);
    // As with two numbers in setPosition, the node itself moves and the position that
    // getPosition3D answers stays untouched.
    EXPECT_EQ(camera_->getPosition3D(), engine::Vec3(0, 0, 0));
}

TEST_F(CameraFunctions, ProjectionKindsAndTheCustomMatrix)
{
    // An unknown name selects the perspective kind: 'ortho' follows a row that set kOrthogonal, so
    // the answer kPerspective is a real change. Setting a matrix switches the kind to kCustom
    // without a call of setProjection. The last row's z of 2 stands for 100 node units.
    check({
        {"camera.projection()", "\"kPerspective\""},
        {"camera.projection()", "\"kOrthogonal\"", ScriptOutcome::kResult, "camera.setProjection('kOrthogonal');"},
        {"camera.projection()", "\"kPerspective\"", ScriptOutcome::kResult, "camera.setProjection('ortho');"},
        {"camera.setProjection(1)", "Error: argument 1 is not a string", kEnded},
        {"camera.setProjection()", "Error: expecting 1 argument - projection", kEnded},
        {"camera.projection(1)", "Error: expecting 0 arguments", kEnded},
        {"camera.setProjectionMatrix(5)", "Error: input is not Mat4", kEnded},
        {"camera.setProjectionMatrix()", "Error: expecting 1 argument - matrix", kEnded},
        {"camera.projection()", "\"kCustom\"", ScriptOutcome::kResult,
         "camera.setPosition(0, 0, 2); camera.setProjectionMatrix(Mat4.createOrthographic(-5, 5, -5, 5, 1, 100));"},
    });
    // The node just before the override's z; a field of view leaves the
    // matrix alone from now on.
    EXPECT_NEAR(camera_->getPositionZ(), 100.001f, 1e-3f);
    // A copy, not a reference, taken before the field of view changes; otherwise the loop below
    // would compare the matrix with itself.
    const engine::Mat4 custom = camera_->camera()->getProjectionMatrix();
    // The new angle is stored and read back although it has no effect on the custom matrix.
    check({{"camera.fieldOfView()", "30", ScriptOutcome::kResult, "camera.setFieldOfView(30);"}});
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(camera_->camera()->getProjectionMatrix().m[i], custom.m[i]) << i;
    }
}

TEST_F(CameraFunctions, PositionFollowNamesSetTheModeOtherTextsKeepIt)
{
    // The order carries the test. "game path" differs from "Game Path" in case alone and is not
    // recognised, so the mode keeps the -2 that "Character" set just before; "None" then brings it
    // to 0.
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {"Game Path", -1}, {"Path", -1}, {"Character", -2}, {"game path", -2}, {"None", 0}};
    for (const auto& [name, mode] : cases) {
        check({{std::string("camera.setPositionFollow('") + name + "')", "undefined"}});
        EXPECT_EQ(camera_->positionFollow(), mode) << name;
    }
}

TEST_F(CameraFunctions, ScreenPointsRoundTripAndRaysThroughARealPerspectiveCamera)
{
    // Half a pixel of slack for the round trips. The text is put in front of the rows that call
    // near().
    const char* near = "function near(a, b) { return Math.abs(a - b) < 0.5; }";
    // The camera looks along the axis through the world's origin, so the origin lands in the
    // window's middle: 1136 / 2 = 568 and 640 / 2 = 320. A ray starts at z 9.98, which is 0.02
    // script units or 1 node unit in front of the camera at 10. screenRay(5) is not refused: a
    // number serves as a point left of and below the middle, and the direction still has length 1.
    check({
        // y grows upwards: a point above the window's middle lies above the
        // camera's axis.
        {"camera.screenToWorld(568, 500, 0.5).y > 0 && camera.screenToWorld(568, 100, 0.5).y < 0", "true"},
        {"[near(s.x, 300), near(s.y, 200)]", "[true, true]", ScriptOutcome::kResult,
         std::string(near) +
             " var w = camera.screenToWorld(300, 200, 0.5); var s = camera.worldToScreen(w.x, w.y, w.z);"},
        {"[near(s.x, 1000), near(s.y, 40)]", "[true, true]", ScriptOutcome::kResult,
         std::string(near) + " var w = camera.screenToWorld(1000, 40); var s = camera.worldToScreen(w.x, w.y, w.z);"},
        {"camera.worldToScreen(0, 0, 0)", "JSVec2{x: 568, y: 320}"},
        {"camera.worldToScreen(0, 0)", "Error: expecting 3 arguments - x,y,z", kEnded},
        // The ray starts on the near plane (node units / 50), its direction unchanged.
        {"camera.screenCenterRay()",
         "JSRay{origin: JSVec3{x: 0, y: 0, z: 9.98}, direction: JSVec3{x: 0, y: 0, z: -1}}"},
        {"camera.screenRay(new JSVec2(568, 320))",
         "JSRay{origin: JSVec3{x: 0, y: 0, z: 9.98}, direction: JSVec3{x: 0, y: 0, z: -1}}"},
        {"Math.abs(Math.hypot(d.x, d.y, d.z) - 1) < 1e-6 && d.x < 0 && d.y < 0", "true", ScriptOutcome::kResult,
         "var d = camera.screenRay(5).direction;"},
        {"camera.screenRay()", "Error: expecting 1 arguments - pos", kEnded},
        {"camera.screenCenterRay(1)", "Error: expecting 0 arguments", kEnded},
    });
}

TEST_F(CameraFunctions, ScreenToWorldWithAWrongCountWarnsAndGoesOn)
{
    // kWentOn expects the message as a warning with the script still running, whereas
    // worldToScreen with a wrong count ends it.
    check({
        {"camera.screenToWorld(1)", "expecting 2 or 3 arguments - x, y, z[optional]", kWentOn},
        {"camera.screenToWorld(1, 2, 3, 4)", "expecting 2 or 3 arguments - x, y, z[optional]", kWentOn},
    });
}

TEST_F(CameraFunctions, AfterTheCameraIsDeletedSettersDoNothingAndPoseGettersGiveZero)
{
    deleteCamera();
    // What a method does without its camera differs from one to the next: some setters do nothing,
    // some getters give zero or undefined, and the rest raise a null reference. The count is still
    // checked first, as setPosition(1) and setProjectionMatrix() show, but the type is not
    // reached: setProjectionMatrix(5) gives undefined here, while on a live camera it is an error.
    check({
        {"scene.camera()", "null"},
        {"camera.setPosition(1, 2, 3)", "undefined"},
        {"camera.setPosition(1)", "", kEndedSilent},
        {"camera.setRotation(1, 2, 3)", "undefined"},
        {"camera.setRotationQuat(5)", "undefined"},
        {"camera.setWorldPosition(1, 2, 3)", "undefined"},
        {"camera.setRotationFollowSmooth(1)", "undefined"},
        {"camera.setPositionFollow('None')", "undefined"},
        {"camera.setFieldOfView(30)", "undefined"},
        {"camera.setProjectionMatrix(5)", "undefined"},
        {"camera.setProjectionMatrix()", "Error: expecting 1 argument - matrix", kEnded},
        {"camera.position()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"camera.rotation()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"camera.worldPosition()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"(function (q) { return [q.x, q.y, q.z, q.w]; })(camera.worldRotation())", "[0, 0, 0, 1]"},
        {"camera.rotationFollowSmooth()", "0"},
        {"camera.fieldOfView()", "undefined"},
        {"camera.followForce()", "Error: null reference", kEnded},
        {"camera.setFollowOffset(1, 2, 3)", "Error: null reference", kEnded},
        {"camera.followThreshold()", "Error: null reference", kEnded},
        {"camera.setOrthoScale(1)", "Error: null reference", kEnded},
        {"camera.orthoScale()", "Error: null reference", kEnded},
        {"camera.setNearPlane(1)", "Error: null reference", kEnded},
        {"camera.farPlane()", "Error: null reference", kEnded},
        {"camera.setProjection('kOrthogonal')", "Error: null reference", kEnded},
        {"camera.projection()", "Error: null reference", kEnded},
        {"camera.screenToWorld(1, 2)", "Error: null reference", kEnded},
        {"camera.worldToScreen(1, 2, 3)", "Error: null reference", kEnded},
        {"camera.screenRay(new JSVec2(1, 2))", "Error: null reference", kEnded},
        {"camera.screenCenterRay()", "Error: null reference", kEnded},
    });
}

TEST_F(CameraFunctions, AnEntityGivesANewCameraObjectThatOutlivesNoCamera)
{
    define("crate", scene_->findEntities("Crate")[0]->jsObject());
    // crate.camera() gives an object of its own, not the scene's `camera`, so comparing the two
    // with === fails. Both lead to the same native camera: an angle of 33 or a position set
    // through one is read through the other.
    check({
        {"[c instanceof Camera, c.constructor.name, c === camera, c === crate.camera()]",
         "[true, \"Camera\", false, false]", ScriptOutcome::kResult, "var c = crate.camera();"},
        // The same camera behind it.
        {"camera.fieldOfView()", "33", ScriptOutcome::kResult, "crate.camera().setFieldOfView(33);"},
        {"crate.camera().position()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult,
         "camera.setPosition(1, 2, 3);"},
        {"crate.camera(1)", "Error: expecting 0 arguments", kEnded},
        // It serves where an entity is taken.
        {"scene.clone(crate.camera())", "null"},
    });
    // Stored as a global while the camera still exists, so that the object remains reachable in
    // the rows after the deletion. The 33 is left from the table above.
    check({{"kept.fieldOfView()", "33", ScriptOutcome::kResult, "globalThis.kept = crate.camera();"}});
    deleteCamera();
    // The kept object behaves like the scene's own after a deletion, with zeros, undefined or a
    // null reference depending on the method, while asking the crate again gives null.
    check({
        {"crate.camera()", "null"},
        {"kept.fieldOfView()", "undefined"},
        {"kept.position()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"kept.setFieldOfView(30)", "undefined"},
        {"kept.orthoScale()", "Error: null reference", kEnded},
    });
}
