#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class __Dictionary;
} // namespace engine

class VxModel;
class VxModelGeneralSettings;
class VxModelScreenScene;
struct VxGameplayOverrides;

// The process-wide numbers of 2D play: gravity, time scale, game speed and
// its limits, direction, body friction and velocity scale, the character's
// movement, jump and lean forces, and the deletion margins of world objects.
// Made from the general settings on first use; each world start and each
// character overwrites what it carries; push and pop save and restore the
// values a gameplay power-up changes. Main thread only; never destroyed.
class VxPGameplaySettings {
public:
    static VxPGameplaySettings* getInstance();

    // Takes the world model's values; a forced-movement child replaces the
    // game-speed limits and increase, a deletion-threshold child the two
    // deletion thresholds. A value the model does not carry is left alone.
    void applyWorldModel(const VxModelScreenScene& world);
    // Takes the sixteen character values of a character gameplay-settings
    // component model; nothing for an empty pointer or another class.
    void applyCharacterSettings(const std::shared_ptr<VxModel>& component);
    // Writes a gameplay power-up's values (the ground threshold only when
    // the power-up has one); no push of its own.
    void applyOverrides(const VxGameplayOverrides& overrides);

    // Only the outermost push saves, only the pop back to depth 0 restores;
    // values come back with the precision of their text form (three
    // decimals for vectors, six for floats).
    void push();
    void pop();
    // Sets the depth to 0 and leaves every value as it is.
    void resetPushCount() { m_pushDepth = 0; }
    int pushDepth() const { return m_pushDepth; }

    // The unit vector of the gameplay angle measured clockwise in degrees:
    // 0 is (1, 0), 90 is (0, -1).
    engine::Vec2 gameplayDirection() const;

    const engine::Vec2& gravity() const { return m_gravity; }
    const engine::Vec2& moveSpeed() const { return m_moveSpeed; }
    const engine::Vec2& bounceForce() const { return m_bounceForce; }
    const engine::Vec2& upForce() const { return m_upForce; }
    float upForceDuration() const { return m_upForceDuration; }
    float upForceCounter() const { return m_upForceCounter; }
    float groundThreshold() const { return m_groundThreshold; }
    float leftLeanForce() const { return m_leftLeanForce; }
    float rightLeanForce() const { return m_rightLeanForce; }
    float simulationTimeScale() const { return m_simulationTimeScale; }
    float friction() const { return m_friction; }
    const engine::Vec2& characterFriction() const { return m_characterFriction; }
    float velocityScale() const { return m_velocityScale; }
    float rotationScale() const { return m_rotationScale; }
    float restitution() const { return m_restitution; }
    float platformFriction() const { return m_platformFriction; }
    float scoreMultiplier() const { return m_scoreMultiplier; }
    bool upForceFromGround() const { return m_upForceFromGround; }
    bool fixedPosition() const { return m_fixedPosition; }
    bool forcedMovement() const { return m_forcedMovement; }
    bool fixedRotation() const { return m_fixedRotation; }
    bool autoImageDirection() const { return m_autoImageDirection; }
    float gameSpeedMin() const { return m_gameSpeedMin; }
    float gameSpeedMax() const { return m_gameSpeedMax; }
    float gameSpeed() const { return m_gameSpeed; }
    float gameSpeedIncrease() const { return m_gameSpeedIncrease; }
    float gameplayAngleDirection() const { return m_gameplayAngleDirection; }
    float sidesDeletionThreshold() const { return m_sidesDeletionThreshold; }
    float backDeletionThreshold() const { return m_backDeletionThreshold; }
    const std::shared_ptr<VxModelGeneralSettings>& generalSettings() const { return m_generalSettings; }

    // Setters store the value as given.
    void setGravity(const engine::Vec2& value) { m_gravity = value; }
    void setMoveSpeed(const engine::Vec2& value) { m_moveSpeed = value; }
    void setBounceForce(const engine::Vec2& value) { m_bounceForce = value; }
    void setUpForce(const engine::Vec2& value) { m_upForce = value; }
    void setUpForceDuration(float value) { m_upForceDuration = value; }
    void setUpForceCounter(float value) { m_upForceCounter = value; }
    void setGroundThreshold(float value) { m_groundThreshold = value; }
    void setLeftLeanForce(float value) { m_leftLeanForce = value; }
    void setRightLeanForce(float value) { m_rightLeanForce = value; }
    void setSimulationTimeScale(float value) { m_simulationTimeScale = value; }
    void setFriction(float value) { m_friction = value; }
    void setCharacterFriction(const engine::Vec2& value) { m_characterFriction = value; }
    void setVelocityScale(float value) { m_velocityScale = value; }
    void setRotationScale(float value) { m_rotationScale = value; }
    void setRestitution(float value) { m_restitution = value; }
    void setPlatformFriction(float value) { m_platformFriction = value; }
    void setScoreMultiplier(float value) { m_scoreMultiplier = value; }
    void setUpForceFromGround(bool value) { m_upForceFromGround = value; }
    void setFixedRotation(bool value) { m_fixedRotation = value; }
    void setGameSpeedMin(float value) { m_gameSpeedMin = value; }
    void setGameSpeedMax(float value) { m_gameSpeedMax = value; }
    void setGameSpeed(float value) { m_gameSpeed = value; }
    void setGameSpeedIncrease(float value) { m_gameSpeedIncrease = value; }
    void setGameplayAngleDirection(float value) { m_gameplayAngleDirection = value; }
    void setSidesDeletionThreshold(float value) { m_sidesDeletionThreshold = value; }
    void setBackDeletionThreshold(float value) { m_backDeletionThreshold = value; }

    // Copies every value from the general settings again and empties the
    // saved values at depth 0 (a fresh record; tests start from it).
    void resetFromGeneralSettings();

private:
    VxPGameplaySettings();

    engine::Vec2 m_gravity;
    engine::Vec2 m_moveSpeed;
    engine::Vec2 m_bounceForce;
    engine::Vec2 m_upForce;
    float m_upForceDuration = 0.0f;
    float m_upForceCounter = 0.0f;
    float m_groundThreshold = 0.0f;
    float m_leftLeanForce = 0.0f;
    float m_rightLeanForce = 0.0f;
    float m_simulationTimeScale = 0.0f;
    float m_friction = 0.0f;
    engine::Vec2 m_characterFriction;
    float m_velocityScale = 0.0f;
    float m_rotationScale = 0.0f;
    float m_restitution = 0.0f;
    float m_platformFriction = 0.0f;
    float m_scoreMultiplier = 0.0f;
    bool m_upForceFromGround = false;
    bool m_fixedPosition = false;
    bool m_forcedMovement = false;
    bool m_fixedRotation = false;
    bool m_autoImageDirection = false;
    float m_gameSpeedMin = 0.0f;
    float m_gameSpeedMax = 0.0f;
    float m_gameSpeed = 0.0f;
    float m_gameSpeedIncrease = 0.0f;
    float m_gameplayAngleDirection = 0.0f;
    float m_sidesDeletionThreshold = 0.0f;
    float m_backDeletionThreshold = 0.0f;
    std::int32_t m_pushDepth = 0;
    // The values saved by the outermost push, as texts; retained for the
    // life of the singleton.
    engine::__Dictionary* m_savedValues = nullptr;
    std::shared_ptr<VxModelGeneralSettings> m_generalSettings;
};
