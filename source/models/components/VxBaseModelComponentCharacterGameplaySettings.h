/*
 * Declares a settings model whose values live in attribute objects, not in plain fields. The
 * members are pointers to those attributes, and the public getters return the values behind them
 * by value, so a caller cannot change a setting through what it receives.
 */
#pragma once

#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <string>

// Forward declarations are enough because the class holds only pointers; the source file includes
// the full types.
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;

// The generated base of the 2D character's movement settings: speeds, jump
// force and timing, lean forces, drags, friction and the kind of control.
// It has no identity of its own.
class VxBaseModelComponentCharacterGameplaySettings : public VxModelComponent {
public:
    explicit VxBaseModelComponentCharacterGameplaySettings(const std::string& name);
    // Written out because a default copy would take over the source's pointers and so share its
    // attributes.
    VxBaseModelComponentCharacterGameplaySettings(const VxBaseModelComponentCharacterGameplaySettings& source);

    engine::Vec2 maxSpeed() const;
    engine::Vec2 bounceForce() const;
    engine::Vec2 jumpForce() const;
    float jumpTimeout() const;
    float jumpCounter() const;
    float groundThreshold() const;
    bool jumpFromGround() const;
    float leftLeanForce() const;
    float rightLeanForce() const;
    float platformFriction() const;
    float rotationDrag() const;
    engine::Vec2 airDrag() const;
    bool directMovement() const;
    bool forcedMovement() const;
    bool fixedRotation() const;
    bool imageDirection() const;

protected:
    // Filled by either constructor. The class declares no destructor and does not delete them
    // itself; subclasses may use them directly.
    VxAttributePoint* m_maxSpeed = nullptr;
    VxAttributePoint* m_bounceForce = nullptr;
    VxAttributePoint* m_jumpForce = nullptr;
    VxAttributeFloat* m_jumpTimeout = nullptr;
    VxAttributeFloat* m_jumpCounter = nullptr;
    VxAttributeFloat* m_groundThreshold = nullptr;
    VxAttributeBool* m_jumpFromGround = nullptr;
    VxAttributeFloat* m_leftLeanForce = nullptr;
    VxAttributeFloat* m_rightLeanForce = nullptr;
    VxAttributeFloat* m_platformFriction = nullptr;
    VxAttributeFloat* m_rotationDrag = nullptr;
    VxAttributePoint* m_airDrag = nullptr;
    VxAttributeBool* m_directMovement = nullptr;
    VxAttributeBool* m_forcedMovement = nullptr;
    VxAttributeBool* m_fixedRotation = nullptr;
    VxAttributeBool* m_imageDirection = nullptr;
};
