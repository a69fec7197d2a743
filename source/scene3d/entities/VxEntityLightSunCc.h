#pragma once

#include "engine/math/Mat4.h"
#include "scene3d/entities/VxEntityCc.h"

#include <cstdint>
#include <memory>

class VxEntityLightCc;
class VxEntityCameraCc;
class VxModelCamera;
class VxModelLightSun;

namespace engine {
class Camera;
}

// The sun of a 3D scene or of an interface screen: a directional light
// (child, kind 1) turned by the model's "Rotation", coloured by its "Light
// Color" and "Intensity", and an orthographic shadow camera (child, camera
// flag 8, invisible) that the shadow-map pass draws from. The scene fits the
// shadow camera around the near slice of its main camera's view every frame.
//
// The sun node itself stays at the origin, unturned and unscaled: its
// model's "Position", "Scale" and "Hidden" do not reach it. The twin is of
// the class "Sun".
class VxEntityLightSunCc : public VxEntityCc {
public:
    // Not autoreleased (one reference for the caller); scene null on
    // interface screens.
    VxEntityLightSunCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityLightSunCc() override;

    engine::Camera* shadowCamera() const { return shadowCamera_; }
    VxEntityLightCc* light() const { return light_; }

    // Fits the shadow camera to the slice of a camera's view between 1 and
    // the sun's "Shadow Distance": the view matrix of the camera and its
    // model, whose "Projection" ("kPerspective" or not) and "Field Of View"
    // decide (not the live camera's). Nothing without a camera model.
    void fitShadowCamera(const engine::Mat4& cameraView, const std::shared_ptr<VxModelCamera>& cameraModel);
    // The same for a camera entity: its view matrix and its model.
    void fitShadowCamera(const VxEntityCameraCc* camera);
    // World positions to shadow-map texture coordinates and depth (0 to 1).
    engine::Mat4 shadowMatrix() const;
    // The sun model's "Shadow Distance" (a number above 1, the near plane,
    // up to kMaxShadowDistance) and "Shadow Intensity" (0 to 3); another
    // value gives the default (2500, 0.65) with one line.
    static constexpr float kMaxShadowDistance = 100000.0f;
    static float shadowDistanceOf(const VxModelLightSun& sun);
    static float shadowIntensityOf(const VxModelLightSun& sun);
    void setLightMask(std::uint32_t mask);

    // "Rotation", "Light Color" and "Intensity" reach the light; nothing
    // else does anything.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;

private:
    std::shared_ptr<VxModelLightSun> sunModel() const;
    void applyLightModel();

    engine::Camera* shadowCamera_ = nullptr;
    VxEntityLightCc* light_ = nullptr;
};
