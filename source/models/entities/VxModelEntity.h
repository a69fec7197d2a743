#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeInt;
class VxAttributeVector3D;

// The base of the 3D entity models: after "Name" every entity has "Position",
// "Rotation" (degrees per axis), "Scale", "Hidden", "Locked", "Duration" (the
// keyframe animation's length in frames of 1/30 s), "Looped" and "Global Z"
// (draw order); derived models append theirs behind them.
//
// The keyframes are the state-0 curves of the three vectors. The 3D runtime
// adds what the ...At operations give to the static value, so they give an
// offset: 0 on every axis without a curve, whatever the value.
class VxModelEntity : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntity)

public:
    explicit VxModelEntity(const std::string& name);
    VxModelEntity(const VxModelEntity& source);

    virtual engine::Vec3 position() const;
    virtual engine::Vec3 positionAt(float time) const;
    virtual engine::Vec3 rotation() const;
    virtual engine::Vec3 rotationAt(float time) const;
    virtual engine::Vec3 scale() const;
    virtual engine::Vec3 scaleAt(float time) const;
    // True when one of the three vectors holds a curve, for any state.
    virtual bool isAnimated() const;
    // Clamped per axis; notified only on a change.
    virtual void setPosition(const engine::Vec3& position);
    // A smoothed key at the time on the three state-0 curves (made cubic
    // with preset 5 where missing); a key at the same time is replaced.
    virtual void addPositionKey(const engine::Vec3& position, float time);
    virtual void setRotation(const engine::Vec3& rotation);
    virtual void addRotationKey(const engine::Vec3& rotation, float time);
    virtual void setScale(const engine::Vec3& scale);
    virtual void addScaleKey(const engine::Vec3& scale, float time);

    bool hidden() const;
    bool locked() const;
    int duration() const;
    bool looped() const;
    float globalZ() const;

private:
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_scale = nullptr;
    VxAttributeBool* m_hidden = nullptr;
    VxAttributeBool* m_locked = nullptr;
    VxAttributeInt* m_duration = nullptr;
    VxAttributeBool* m_looped = nullptr;
    VxAttributeFloat* m_globalZ = nullptr;
};
