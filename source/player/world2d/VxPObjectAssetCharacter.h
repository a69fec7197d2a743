#pragma once

#include "engine/math/Vec2.h"
#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

// The player's character in a 2D world: steered by the input controller's
// actions (move, jump, lean left and right, shoot), moved by velocity or,
// in the fixed-position mode of the gameplay settings, pulled towards a
// drive position. Its object type is 1.
class VxPObjectAssetCharacter : public VxPObjectAsset
{
  public:
    enum ControlFlag : std::uint32_t {
        kJumpForce = 0x01,
        kMoving = 0x02,
        kRotateLeft = 0x04,
        kRotateRight = 0x08,
        kGrounded = 0x10,
        kShooting = 0x20,
        kBouncePending = 0x40,
    };

    explicit VxPObjectAssetCharacter(const std::shared_ptr<VxModelObject>& model);

    // The movement input: a non-zero vector makes the character move
    // (state 1), a zero one stops it (state 0). Ignored while a path carries
    // the character.
    void setDirection(const engine::Vec2& direction) override;

    // Starts the timed jump force when the jump rules allow it.
    void jump();
    // Ends the jump force.
    void releaseJump();
    void setRotateLeft() { m_controlFlags |= kRotateLeft; }
    void clearRotateLeft() { m_controlFlags &= ~static_cast<std::uint32_t>(kRotateLeft); }
    void setRotateRight() { m_controlFlags |= kRotateRight; }
    void clearRotateRight() { m_controlFlags &= ~static_cast<std::uint32_t>(kRotateRight); }
    // Shooting on (state 2) or off (state 0).
    void setAction8(bool on);
    // The joystick's values: in fixed-position mode they move the drive
    // position; otherwise they add to the movement input.
    void applyMoveInput(float x, float y);
    // Moves the body (and every body joined to it, by the same offset) to
    // the position, in pixels.
    void moveDriveTarget(const engine::Vec2& position);

    const engine::Vec2& drivePosition() const { return m_drivePosition; }
    void setDrivePosition(const engine::Vec2& position) { m_drivePosition = position; }
    // The gameplay settings' fixed-position mode.
    bool hasFixedPosition() const;

    void addProtector(VxPObjectAsset* powerup) { m_protectors.insert(powerup); }
    void removeProtector(VxPObjectAsset* powerup) { m_protectors.erase(powerup); }
    void clearProtectors() { m_protectors.clear(); }
    bool isProtected() const { return !m_protectors.empty(); }

    // Multiplies the lean forces; the tilt control sets it.
    float leanFactor() const { return m_leanFactor; }
    void setLeanFactor(float factor) { m_leanFactor = factor; }

    std::uint32_t controlFlags() const { return m_controlFlags; }
    const engine::Vec2& moveInput() const { return m_moveInput; }
    std::int32_t jumpCount() const { return m_jumpCount; }
    float jumpTime() const { return m_jumpTime; }

  private:
    float m_leanFactor = 1.0f;
    engine::Vec2 m_drivePosition;
    engine::Vec2 m_moveInput;
    std::uint32_t m_controlFlags = 0;
    float m_jumpTime = 0.0f;
    std::int32_t m_jumpCount = 0;
    std::unordered_set<VxPObjectAsset*> m_protectors;
};
