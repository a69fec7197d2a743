#include "engine/scene/Camera.h"
#include "engine/math/AABB.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Size kWindow(1136, 640);

// A perspective camera at (0, 0, 10) looking down −z, turned by `yaw` degrees about y.
Camera* perspectiveCamera(float yaw)
{
    Camera* camera = Camera::createPerspective(60, kWindow.width / kWindow.height, 1, 1000);
    camera->setPosition3D(Vec3(0, 0, 10));
    camera->setRotation3D(Vec3(0, yaw, 0));
    return camera;
}

} // namespace

TEST(Camera, ProjectAndUnprojectAreInverse)
{
    Camera* perspective = perspectiveCamera(30);
    Camera* orthographic = Camera::createOrthographic(0, kWindow.width, 0, kWindow.height, -100, 100);
    struct Case {
        Camera* camera;
        Vec3 window; // x, y in window units, depth 0..1
    };
    const Case cases[] = {
        {perspective, {568, 320, 0}},     {perspective, {568, 320, 1}}, {perspective, {0, 0, 0.5f}},
        {perspective, {1136, 640, 0.9f}}, {orthographic, {10, 20, 0}},  {orthographic, {1000, 600, 0.75f}},
    };
    for (const Case& c : cases) {
        Vec3 world;
        c.camera->unproject(kWindow, &c.window, &world);
        Vec2 back;
        c.camera->project(kWindow, &world, &back);
        EXPECT_NEAR(back.x, c.window.x, 0.05f) << c.window.x << ", " << c.window.y << ", " << c.window.z;
        EXPECT_NEAR(back.y, c.window.y, 0.05f);
    }
    // The orthographic camera maps window units to world units one to one, depth 0 on the near plane.
    Vec3 world;
    const Vec3 corner(10, 20, 0);
    orthographic->unproject(kWindow, &corner, &world);
    EXPECT_TRUE(nearVec3(world, Vec3(10, 20, 100), 1e-3f));
    // The centre of the window at depth 0 lies on the near plane, straight ahead of an unturned camera.
    Camera* ahead = perspectiveCamera(0);
    const Vec3 centre(568, 320, 0);
    ahead->unproject(kWindow, &centre, &world);
    EXPECT_TRUE(nearVec3(world, Vec3(0, 0, 9), 1e-3f));
    Vec2 projected;
    const Vec3 origin(0, 0, 0);
    ahead->project(kWindow, &origin, &projected);
    EXPECT_NEAR(projected.x, 568, 1e-2f);
    EXPECT_NEAR(projected.y, 320, 1e-2f);
}

TEST(Camera, FrustumTestAndDepthInViewFollowTheCamerasPlace)
{
    Camera* camera = perspectiveCamera(90); // at (0, 0, 10), looking down −x
    struct Case {
        const char* name;
        AABB box;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", AABB(Vec3(-21, -1, 9), Vec3(-19, 1, 11)), true},
        {"behind", AABB(Vec3(19, -1, 9), Vec3(21, 1, 11)), false},
        {"where an unturned camera would look", AABB(Vec3(-1, -1, -11), Vec3(1, 1, -9)), false},
        {"crossing the camera", AABB(Vec3(-1, -1, 9), Vec3(1, 1, 11)), true},
        {"the origin of a point", AABB(Vec3(-50, 0, 10), Vec3(-50, 0, 10)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera->isVisibleInFrustum(c.box), c.visible) << c.name;
    }

    EXPECT_NEAR(camera->getDepthInView(Mat4::createTranslation(-20, 5, 10)), 20.0f, 1e-4f);
    EXPECT_NEAR(camera->getDepthInView(Mat4::createTranslation(30, 0, 10)), -30.0f, 1e-4f);
    // A custom projection replaces the camera's own.
    Mat4 wide;
    Mat4::createPerspective(170, 1, 1, 1000, &wide);
    camera->setProjectionMatrix(wide);
    EXPECT_EQ(camera->getProjectionMatrix(), wide);
    EXPECT_EQ(camera->getType(), Camera::Type::PERSPECTIVE);
}
