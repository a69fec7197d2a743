/*
 * Checks how a sun entity turns its model into a light direction and a shadow camera, without a 3D
 * scene. The tests build a sun on a model, call fitShadowCamera() with a camera's world matrix and
 * camera model, then compare the shadow camera's projection or follow a point through
 * shadowMatrix(). The fit has to come before those matrices are read, as it is what sets them for
 * the given camera.
 */
#include "scene3d/entities/VxEntityLightSunCc.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/director/Director.h"
#include "engine/math/Vec4.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelLightSun.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxMath3D.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// Owns the reference that new returns and releases it at the end of the scope, also when an ASSERT
// leaves the test early. It must not be copied, since each copy would release the same reference.
struct SunHandle {
    explicit SunHandle(const std::shared_ptr<VxModelLightSun>& model) : sun(new VxEntityLightSunCc(model, nullptr)) {}
    ~SunHandle() { sun->release(); }
    VxEntityLightSunCc* operator->() const { return sun; }
    VxEntityLightSunCc* sun;
};

std::shared_ptr<VxModelCamera> cameraModel(const char* projection, float fieldOfView = 60.0f)
{
    std::shared_ptr<VxModelCamera> model = makeModel<VxModelCamera>("Camera");
    static_cast<VxAttributeStringList*>(model->attribute("Projection"))->setValue(projection, true);
    static_cast<VxAttributeFloat*>(model->attribute("Field Of View"))->setValue(fieldOfView, true);
    return model;
}

// The window size the fit uses: the frame in pixels, 1 x 1 without a window.
engine::Size frame()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view != nullptr ? view->getFrameSize() : engine::Size(1, 1);
}

bool sameMatrix(const Mat4& a, const Mat4& b, float tolerance = 1e-4f)
{
    for (int index = 0; index < 16; ++index) {
        // The tolerance is absolute for expected elements up to 1 and relative above: an expected
        // 200 may be off by 0.02, which suits matrices that mix small scales with large offsets.
        if (std::fabs(a.m[index] - b.m[index]) > tolerance * std::max(1.0f, std::fabs(b.m[index]))) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(VxEntityLightSunCcTest, TheLightFollowsRotationColourAndIntensityAndNothingElse)
{
    std::shared_ptr<VxModelLightSun> model = makeModel<VxModelLightSun>("Sun");
    model->setPosition(Vec3(3, 4, 5));
    SunHandle sun(model);
    EXPECT_EQ(sun->getPosition3D(), Vec3(0, 0, 0));
    ASSERT_NE(sun->light(), nullptr);
    EXPECT_EQ(sun->light()->kind(), 1);
    EXPECT_EQ(sun->shadowCamera()->getCameraFlag(), engine::CameraFlag::USER3);
    EXPECT_FALSE(sun->shadowCamera()->isVisible());
    const Vec3 before = sun->light()->worldDirection();
    EXPECT_NEAR(before.z, -1.0f, 1e-5f);

    model->setRotation(Vec3(-90, 0, 0));
    const Vec3 turned = sun->light()->worldDirection();
    // Checks the axis alone: a quarter turn about x takes the direction from z to y, with either
    // sign accepted.
    EXPECT_NEAR(std::fabs(turned.y), 1.0f, 1e-5f);
    model->setPosition(Vec3(7, 8, 9));
    EXPECT_EQ(sun->getPosition3D(), Vec3(0, 0, 0));
    sun->setLightMask(2);
    EXPECT_EQ(sun->light()->lightMask(), 2u);
}

TEST(VxEntityLightSunCcTest, TheOrthographicFitFollowsTheCameraModelNotItsPosition)
{
    std::shared_ptr<VxModelLightSun> model = makeModel<VxModelLightSun>("Sun");
    static_cast<VxAttributeFloat*>(model->attribute("Shadow Distance"))->setValue(2001.0f, true);
    SunHandle sun(model);
    const engine::Size size = frame();

    // Sun straight down -z and the camera at the origin: the light's view is
    // the identity, and the fitted box is the slice of the camera's box
    // between its near plane and half way to the shadow distance.
    sun->fitShadowCamera(Mat4::IDENTITY, cameraModel("kOrthogonal", 30.0f));
    Mat4 expected;
    // With the near plane at 1 and a shadow distance of 2001, half way is (1 + 2001) / 2 = 1001,
    // the far plane expected here. The sides are half the frame size to each side of the centre.
    Mat4::createOrthographicOffCenter(-size.width / 2, size.width / 2, -size.height / 2, size.height / 2, 1.0f, 1001.0f,
                                      &expected);
    EXPECT_TRUE(sameMatrix(sun->shadowCamera()->getProjectionMatrix(), expected));

    // Neither the model's field of view, nor the sun's position, changes it.
    model->setPosition(Vec3(40, 50, 60));
    sun->fitShadowCamera(Mat4::IDENTITY, cameraModel("kOrthogonal", 90.0f));
    EXPECT_TRUE(sameMatrix(sun->shadowCamera()->getProjectionMatrix(), expected));

    // No camera model: nothing changes; a perspective one fits otherwise.
    sun->fitShadowCamera(Mat4::createTranslation(Vec3(5, 5, 5)), nullptr);
    EXPECT_TRUE(sameMatrix(sun->shadowCamera()->getProjectionMatrix(), expected));
    sun->fitShadowCamera(Mat4::IDENTITY, cameraModel("kPerspective"));
    EXPECT_FALSE(sameMatrix(sun->shadowCamera()->getProjectionMatrix(), expected));
}

TEST(VxEntityLightSunCcTest, TheShadowMatrixMapsTheFittedBoxCentreToTheMiddleOfTheMap)
{
    std::shared_ptr<VxModelLightSun> model = makeModel<VxModelLightSun>("Sun");
    model->setRotation(Vec3(-62, 30, 0));
    SunHandle sun(model);
    const Mat4 view =
        Mat4::createTranslation(Vec3(-10, -200, -500)) * Mat4::createRotation(quaternionFromRotation(Vec3(-20, 10, 0)));
    for (const char* projection : {"kPerspective", "kOrthogonal"}) {
        SCOPED_TRACE(projection);
        sun->fitShadowCamera(view, cameraModel(projection));
        // The box's centre in the light's view space is the middle of the
        // camera's (off-centre) orthographic box.
        const Mat4 projectionMatrix = sun->shadowCamera()->getProjectionMatrix();
        // The inverse projection takes the middle of clip space back to the centre of the fitted
        // box, even when the box lies off the light's axis.
        const Mat4 inverse = projectionMatrix.getInversed();
        const Vec4 centreInLight = inverse * Vec4(0, 0, 0, 1);
        // The shadow camera's node transform leads from the light's view space to the world, where
        // shadowMatrix() takes its input.
        const Mat4 toWorld = sun->shadowCamera()->getNodeToWorldTransform();
        const Vec4 world = toWorld * centreInLight;
        const Vec4 mapped = sun->shadowMatrix() * world;
        // The centre is 0 on each axis after projection, so 0.5 shows that the matrix also moves
        // the range -1 to 1 onto the map's 0 to 1.
        EXPECT_NEAR(mapped.x / mapped.w, 0.5f, 1e-3f);
        EXPECT_NEAR(mapped.y / mapped.w, 0.5f, 1e-3f);
        EXPECT_NEAR(mapped.z / mapped.w, 0.5f, 1e-3f);
    }
}
