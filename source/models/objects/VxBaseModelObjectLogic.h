#pragma once

#include "models/objects/VxModelObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;
class VxModelPolygon;

// The generated base of the logic object: an invisible trigger that changes
// the objects of one asset touching it ("Affected asset", an id written in
// decimal) by adding to, multiplying or replacing ("Affect operation") their
// position, rotation, scale and velocities. Each modifier may be empty, and
// an empty axis is left alone; a new object has every modifier empty. It
// collides through a 60 x 60 square of its own (never written, never
// registered).
class VxBaseModelObjectLogic : public VxModelObjectAsset {
public:
    explicit VxBaseModelObjectLogic(const std::string& name);
    // A copy gets a new square of its own.
    VxBaseModelObjectLogic(const VxBaseModelObjectLogic& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    engine::Vec2 positionModifier() const;
    float rotationModifier() const;
    engine::Vec2 scaleModifier() const;
    engine::Vec2 linearVelocityModifier() const;
    float angularVelocityModifier() const;
    std::string affectedAsset() const;
    std::string affectOperation() const;
    // "Affected asset" read as an unsigned number; 0 without one.
    std::uint32_t affectedAssetId() const;

    // Whether a modifier (or one axis of it) takes part: false only when its
    // emptiness is allowed and it is empty (both axes for the linear
    // velocity as a whole).
    bool hasPositionXModifier() const;
    bool hasPositionYModifier() const;
    bool hasRotationModifier() const;
    bool hasScaleXModifier() const;
    bool hasScaleYModifier() const;
    bool hasLinearVelocityModifier() const;
    bool hasLinearVelocityXModifier() const;
    bool hasLinearVelocityYModifier() const;
    bool hasAngularVelocityModifier() const;

protected:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributePoint* m_positionModifier = nullptr;
    VxAttributeFloat* m_rotationModifier = nullptr;
    VxAttributePoint* m_scaleModifier = nullptr;
    VxAttributePoint* m_linearVelocityModifier = nullptr;
    VxAttributeFloat* m_angularVelocityModifier = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
    VxAttributeStringList* m_affectOperation = nullptr;
};
