#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributeStringList;
class VxAttributeVector3D;

// The camera of a 3D scene: "Projection" ("kPerspective", "kOrthogonal"; the
// reader of the model interprets any other text), what it follows in
// position ("Position Follow": "0" nothing, "-1" the game path, "-2" the
// character) and in rotation ("Rotation Follow": "0", "-1" the path, "-2" the
// path horizontally, "-3" the character), how (advance, leaning, force,
// threshold, offset) and its lens (field of view, orthographic scale, far and
// near render distances).
class VxModelCamera : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelCamera)

public:
    explicit VxModelCamera(const std::string& name);
    VxModelCamera(const VxModelCamera& source);

    // The attributes as stored, then the older enumeration texts of the two
    // follow settings replaced silently by their numeric texts (exact
    // matches only).
    void unpackAttributes(const VxPackContext& context) override;

    std::string projection() const;
    std::string positionFollow() const;
    std::string rotationFollow() const;
    float rotationAdvance() const;
    float leaningFactor() const;
    engine::Vec3 followForce() const;
    // Threshold and offset are stored in scene units: these give them times 50.
    engine::Vec3 followThreshold() const;
    engine::Vec3 followOffset() const;
    float fieldOfView() const;
    float orthographicScale() const;
    float renderDistance() const;
    float nearRenderDistance() const;

private:
    VxAttributeStringList* m_projection = nullptr;
    VxAttributeStringList* m_positionFollow = nullptr;
    VxAttributeStringList* m_rotationFollow = nullptr;
    VxAttributeFloat* m_rotationAdvance = nullptr;
    VxAttributeFloat* m_leaningFactor = nullptr;
    VxAttributeVector3D* m_followForce = nullptr;
    VxAttributeVector3D* m_followThreshold = nullptr;
    VxAttributeVector3D* m_followOffset = nullptr;
    VxAttributeFloat* m_fieldOfView = nullptr;
    VxAttributeFloat* m_orthographicScale = nullptr;
    VxAttributeFloat* m_renderDistance = nullptr;
    VxAttributeFloat* m_nearRenderDistance = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelCamera();
