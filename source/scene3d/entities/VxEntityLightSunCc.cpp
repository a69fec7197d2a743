/*
 * Lights a scene from one direction and prepares the matrix for its shadow map. The constructor
 * makes the directional light and the shadow camera as children of an unturned node, and the
 * model's rotation, colour and intensity go to the light alone. For shadows, fitShadowCamera must
 * run before shadowMatrix: it takes the corners of a slice of the viewing camera's space into the
 * light's space and sets the shadow camera to the box around them.
 */
#include "scene3d/entities/VxEntityLightSunCc.h"

#include "core/VxDataRepair.h"
#include "core/VxModelCast.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelLightSun.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "script/VxScriptClassTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Clip space (-1 to 1) to texture space (0 to 1).
const engine::Mat4& biasMatrix()
{
    // The values go in row by row, and each of the first three rows halves a coordinate and adds
    // 0.5: -0.5 becomes 0.25.
    static const engine::Mat4 bias(0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f,
                                   0.0f, 1.0f);
    return bias;
}

// The window size in pixels; 1 x 1 without a window.
engine::Size frameSize()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size size = view != nullptr ? view->getFrameSize() : engine::Size(1.0f, 1.0f);
    // The height is a divisor in the aspect ratio, so a window without an area must not pass its
    // zero on.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        size = engine::Size(1.0f, 1.0f);
    }
    return size;
}

} // namespace

VxEntityLightSunCc::VxEntityLightSunCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene)
{
    // Both children inherit this node's transform. Keeping it neutral lets the light's rotation
    // and the shadow camera's transform count unchanged.
    setPosition3D(engine::Vec3(0.0f, 0.0f, 0.0f));
    setRotationQuat(engine::Quaternion::identity());
    setScale(1.0f);
    setScaleZ(1.0f);

    // The volume is only a start value, replaced by the first fitShadowCamera.
    shadowCamera_ = engine::Camera::createOrthographic(1.0f, 1.0f, 0.0f, 1.0f);
    shadowCamera_->setCameraFlag(engine::CameraFlag::USER3);
    shadowCamera_->setVisible(false);
    addChild(shadowCamera_);

    light_ = VxEntityLightCc::create(VxLightRecord::DIRECTIONAL);
    // The unturned direction; applyLightModel then turns the light's node, so this has to be in
    // place first.
    light_->setDirection(engine::Vec3(0.0f, 0.0f, -1.0f));
    applyLightModel();
    addChild(light_);

    VxScriptClassTable::makeTwin(*this, VxNativeKind::kSun, this);
}

VxEntityLightSunCc::~VxEntityLightSunCc()
{
    // The listeners run while the entity still holds its script object.
    runDestroyListeners();
    releaseJsObject();
}

std::shared_ptr<VxModelLightSun> VxEntityLightSunCc::sunModel() const
{
    return modelCast<VxModelLightSun>(model());
}

void VxEntityLightSunCc::applyLightModel()
{
    const std::shared_ptr<VxModelLightSun> sun = sunModel();
    if (!sun) {
        return;
    }
    light_->setRotationQuat(quaternionFromRotation(sun->rotation()));
    const engine::Color4F color = sun->color();
    light_->setColor(engine::Vec3(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f));
    light_->setIntensity(sun->intensity());
    // The direction follows the rotation at once, not only at the next frame.
    light_->update(0.0f);
}

// The base class is deliberately left out of the path: calling it could bring other attributes to
// the sun node, which has to stay neutral.
void VxEntityLightSunCc::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange)
{
    if (attribute == nullptr) {
        return;
    }
    const std::string& name = attribute->name();
    if (name == "Rotation" || name == "Light Color" || name == "Intensity") {
        applyLightModel();
    }
}

void VxEntityLightSunCc::setLightMask(std::uint32_t mask)
{
    light_->setLightMask(mask);
}

float VxEntityLightSunCc::shadowDistanceOf(const VxModelLightSun& sun)
{
    const float distance = sun.shadowDistance();
    // The near plane lies at 1, so a distance of exactly 1 would leave a slice without depth and
    // is refused. NaN fails both comparisons and also gets the default.
    if (distance > 1.0f && distance <= kMaxShadowDistance) {
        return distance;
    }
    VxDataRepair::report("VxEntityLightSunCc", sun, "Shadow Distance",
                         "is no number above 1 and up to 100000; its default 2500 is used instead");
    return 2500.0f;
}

float VxEntityLightSunCc::shadowIntensityOf(const VxModelLightSun& sun)
{
    const float intensity = sun.shadowIntensity();
    // Both ends are allowed, so 0 and 3 are kept; NaN fails the test and gives the default.
    if (intensity >= 0.0f && intensity <= 3.0f) {
        return intensity;
    }
    VxDataRepair::report("VxEntityLightSunCc", sun, "Shadow Intensity",
                         "is no number from 0 to 3; its default 0.65 is used instead");
    return 0.65f;
}

// Undoes the viewing projection for eight corners, turns the world points into the light's view
// and encloses them in a box. Without a camera model or a sun model the shadow camera keeps its
// last fit.
void VxEntityLightSunCc::fitShadowCamera(const engine::Mat4& cameraView,
                                         const std::shared_ptr<VxModelCamera>& cameraModel)
{
    const std::shared_ptr<VxModelLightSun> sun = sunModel();
    if (!cameraModel || !sun) {
        return;
    }
    // Brings the light's direction up to date before it is read, since this may run ahead of the
    // light's own update in the frame.
    light_->update(0.0f);
    const engine::Vec3 direction = light_->worldDirection();
    // A light straight along the usual up vector takes another one: a look-at
    // along its own up vector has no orientation.
    const engine::Vec3 up =
        std::fabs(direction.y) > 0.999f ? engine::Vec3(0.0f, 0.0f, 1.0f) : engine::Vec3(0.0f, 1.0f, 0.0f);
    engine::Mat4 lightView;
    // The eye can stay at the origin: only the orientation matters, because the box found below
    // carries the offset.
    engine::Mat4::createLookAt(engine::Vec3(0.0f, 0.0f, 0.0f), direction, up, &lightView);

    const engine::Size size = frameSize();
    const float far = shadowDistanceOf(*sun);
    // The camera's own lines tell of its field of view; the slice takes the
    // default one meanwhile.
    const float fieldOfView =
        cameraModel->fieldOfView() > 0.0f && cameraModel->fieldOfView() < 180.0f ? cameraModel->fieldOfView() : 60.0f;
    engine::Mat4 projection;
    static const engine::Vec4 kPerspectiveCorners[8] = {
        {-1, -1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1},
        {-1, -1, 1, 1}, {1, -1, 1, 1}, {1, 1, 1, 1}, {-1, 1, 1, 1},
    };
    static const engine::Vec4 kOrthographicCorners[8] = {
        {-1, -1, -1, 1}, {1, -1, -1, 1}, {1, 1, -1, 1}, {-1, 1, -1, 1},
        {-1, -1, 0, 1},  {1, -1, 0, 1},  {1, 1, 0, 1},  {-1, 1, 0, 1},
    };
    const engine::Vec4* corners = kOrthographicCorners;
    if (cameraModel->projection() == "kPerspective") {
        engine::Mat4::createPerspective(fieldOfView, size.width / size.height, 1.0f, far, &projection);
        corners = kPerspectiveCorners;
    } else {
        // Here the window's pixels serve as world units: a 1920 x 1080 window gives a slice 1920
        // wide and 1080 high.
        engine::Mat4::createOrthographic(size.width, size.height, 1.0f, far, &projection);
    }
    const engine::Mat4 unproject = (projection * cameraView).getInversed();

    constexpr float kLargest = std::numeric_limits<float>::max();
    engine::Vec3 low(kLargest, kLargest, kLargest);
    engine::Vec3 high(-kLargest, -kLargest, -kLargest);
    for (int index = 0; index < 8; ++index) {
        engine::Vec4 point = unproject * corners[index];
        // After a perspective projection is undone, w is not 1, and the point is a real position
        // only once divided by it.
        const engine::Vec4 world(point.x / point.w, point.y / point.w, point.z / point.w, 1.0f);
        point = lightView * world;
        // A view looks along its negative z, so the sign is turned to get a distance: z = -30 is
        // 30 ahead of the light's eye. The smallest and largest then serve as near and far.
        low = engine::Vec3(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, -point.z));
        high = engine::Vec3(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, -point.z));
    }
    shadowCamera_->initOrthographic(low.x, high.x, low.y, high.y, low.z, high.z);
    // The camera's node needs the way from light space to the world, which is the inverse of the
    // view.
    shadowCamera_->setAdditionalTransform(lightView.getInversed());
}

void VxEntityLightSunCc::fitShadowCamera(const VxEntityCameraCc* camera)
{
    if (camera != nullptr) {
        fitShadowCamera(camera->viewMatrix(), modelCast<VxModelCamera>(camera->model()));
    }
}

engine::Mat4 VxEntityLightSunCc::shadowMatrix() const
{
    // The rightmost matrix acts first: view-projection, then the shift to texture space. The
    // result belongs to the latest fit, so it has to be read again after each one.
    return biasMatrix() * shadowCamera_->getViewProjectionMatrix();
}
