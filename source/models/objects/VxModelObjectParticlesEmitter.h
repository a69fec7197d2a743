#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "models/objects/VxModelObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeGradient;
class VxAttributePoint;
class VxAttributeSprite;
class VxAttributeStringList;
class VxModelSpriteContainer;

// One emitter of a particle object: the settings of one engine particle
// system. The variable value of each variable setting (and of the inherited
// "Position") is the variance the particle system gets for it; the colours
// are gradient stops at 0 (start) and 1 (end), 0 to 1 per channel. It keeps
// the asset object's collision shape.
class VxModelObjectParticlesEmitter : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectParticlesEmitter)

public:
    explicit VxModelObjectParticlesEmitter(const std::string& name);
    VxModelObjectParticlesEmitter(const VxModelObjectParticlesEmitter& source);

    // 30 x 30 at any time.
    engine::Size contentSize(float time) const override;

    std::shared_ptr<VxModelSpriteContainer> texture() const;
    float totalParticlesValue() const;
    // "Total Particles" as a whole count: cut toward zero, 0 for negative
    // values and NaN, at most 4294967295.
    std::uint32_t totalParticles() const;
    float emissionRate() const;
    bool blendAdditive() const;
    float startSize() const;
    float startSizeVariance() const;
    float endSize() const;
    float endSizeVariance() const;
    float startSpin() const;
    float startSpinVariance() const;
    float endSpin() const;
    float endSpinVariance() const;
    engine::Vec2 gravity() const;
    float radialAcceleration() const;
    float radialAccelerationVariance() const;
    float speed() const;
    float speedVariance() const;
    float angle() const;
    float angleVariance() const;
    float life() const;
    float lifeVariance() const;
    // The colour of the stop at exactly that position of "Color" or "Color
    // Variation", opaque black without one.
    engine::Color4F colorAt(float position) const;
    engine::Color4F colorVariationAt(float position) const;
    std::string positionTypeText() const;
    // 1 for "kCCPositionTypeRelative", 2 for "kCCPositionTypeGrouped",
    // else 0 (free particles).
    std::int32_t positionType() const;

private:
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeFloat* m_totalParticles = nullptr;
    VxAttributeFloat* m_emissionRate = nullptr;
    VxAttributeBool* m_blendAdditive = nullptr;
    VxAttributeFloat* m_startSize = nullptr;
    VxAttributeFloat* m_endSize = nullptr;
    VxAttributeFloat* m_startSpin = nullptr;
    VxAttributeFloat* m_endSpin = nullptr;
    VxAttributePoint* m_gravity = nullptr;
    VxAttributeFloat* m_radialAcceleration = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_angle = nullptr;
    VxAttributeFloat* m_life = nullptr;
    VxAttributeGradient* m_color = nullptr;
    VxAttributeGradient* m_colorVariation = nullptr;
    VxAttributeStringList* m_positionType = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectParticlesEmitter();
