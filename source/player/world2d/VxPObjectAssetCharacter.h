#pragma once

#include "engine/math/Vec2.h"
#include "player/world2d/VxPObjectAsset.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

class b2MouseJoint;
class VxModelAnimation;
class VxPAnimationObject;
class VxSound;

// The player's character in a 2D world: a dynamic body steered by the input
// controller's actions (move, jump, lean left and right, shoot), moved by
// velocity or, in the fixed-position mode of the gameplay settings, pulled
// by a mouse joint towards a drive position. It finds ground with two ray
// casts, shows its default, move, jump, shooting and defeated animations and
// plays its sounds. Its object type is 1.
//
// Nothing here creates or destroys a fixture or body while the physics world
// is locked: such a change waits for the next update.
class VxPObjectAssetCharacter : public VxPObjectAsset {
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

    // Builds the animations and the shoot sound from the character asset
    // and applies the asset's gameplay settings component.
    explicit VxPObjectAssetCharacter(const std::shared_ptr<VxModelObject>& model);
    ~VxPObjectAssetCharacter() override;

    // States 0 idle, 1 moving, 2 shooting, 3 jumping, 4 dying, 7 removed. A
    // request for 4 is ignored while protected; in state 4 only 7 is
    // accepted, in state 7 nothing.
    void setState(std::int32_t state) override;
    // The first fixture's box, moved to the drive target when the drive
    // joint exists; zeros without an enabled body.
    b2AABB getBodyAABB() const override;
    // The asset's "Cast Shadow", but never while dying or removed.
    bool castsShadow() const override;
    // In fixed-position mode the drive joint pulls (from the node position
    // on) only while movable.
    void setMovable(bool movable) override;
    // The asset object's body made dynamic with the character filter, and
    // the drive joint in fixed-position mode.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // The contact callbacks, then the contact-damage rule with this
    // character as the attacker.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;
    // Disables contacts with spawners and with objects that are both
    // character and unit; the friction falls from the platform friction on
    // flat ground to none against walls.
    void preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    // The movement input: a non-zero vector makes the character move
    // (state 1), a zero one stops it (state 0); with automatic image
    // direction the image turns to face the movement. Ignored while a path
    // carries the character.
    void setDirection(const engine::Vec2& direction) override;
    // Shows the animation that fits the state (unless a keyed visual is
    // shown); hidden, every animation is hidden.
    void setVisible(bool visible) override;
    void update(float dt) override;
    void cleanup() override;

    // 100 while protected, else 0.
    virtual std::int32_t protectionValue() const { return isProtected() ? 100 : 0; }
    // Where the drive starts or is reset: the node position.
    virtual engine::Vec2 drivePositionSource() const { return getPosition(); }

    // Starts the timed jump force when the jump rules allow it.
    void jump();
    // Ends the jump force; let go before the force acted in an update (a
    // press and release within one frame), the force acts in the next
    // update and ends at the one after, so that no press is lost.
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
    // Power-ups: the drive moves in fixed-position mode, else the body's
    // velocity becomes (x, y).
    void applyVelocity(float x, float y);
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

    // A landing (true) or the loss of ground (false).
    void setGrounded(bool grounded);
    // Looks for ground below the body with two diagonal rays. Ground found
    // after a jump before the character left it (a jump let go after one
    // update) is no landing while the character still moves away from it
    // along its normal: walking up a slope rises, yet stays on the ground.
    // A face the character cannot stand on (a ledge's side) counts as flat.
    void checkGround();

    // Multiplies the lean forces; the tilt control sets it.
    float leanFactor() const { return m_leanFactor; }
    void setLeanFactor(float factor) { m_leanFactor = factor; }

    std::uint32_t controlFlags() const { return m_controlFlags; }
    const engine::Vec2& moveInput() const { return m_moveInput; }
    const engine::Vec2& frameVelocity() const { return m_frameVelocity; }
    std::int32_t jumpCount() const { return m_jumpCount; }
    float jumpTime() const { return m_jumpTime; }
    float tilt() const { return m_tilt; }
    bool isFalling() const { return m_falling; }
    b2MouseJoint* driveJoint() const { return m_driveJoint; }
    b2Body* driveBody() const { return m_driveBody; }
    VxSound* shootSound() const { return m_shootSound; }

    VxPAnimationObject* defaultAnimation() const { return m_defaultAnimation; }
    VxPAnimationObject* shootingAnimation() const { return m_shootingAnimation; }
    VxPAnimationObject* jumpAnimation() const { return m_jumpAnimation; }
    VxPAnimationObject* defeatedAnimation() const { return m_defeatedAnimation; }
    VxPAnimationObject* moveAnimation() const { return m_moveAnimation; }

protected:
    // The polygon of the shown keyed visual, or null.
    std::shared_ptr<VxModelPolygon> currentVisualPolygon() const;

private:
    // Skips sensors, fixtures of no world object, the character's own
    // fixtures and hazards (destroy type 1 or 3); keeps the nearest other
    // and the normal of its surface where the ray meets it.
    class RaycastCallback : public b2RayCastCallback {
    public:
        explicit RaycastCallback(VxPObjectAssetCharacter* character) : m_character(character) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
        VxPObjectAsset* hit() const { return m_hit; }
        const b2Vec2& normal() const { return m_normal; }

    private:
        VxPObjectAsset* m_hit = nullptr;
        b2Vec2 m_normal{0.0f, 1.0f};
        VxPObjectAssetCharacter* m_character;
    };

    VxPAnimationObject* makeAnimation(const std::shared_ptr<VxModelAnimation>& model, bool visible);
    void onJumpAnimationFinished();
    void deathAnimationDidEnd();
    // The death's camera flash and shake, in seconds, for the running world.
    void askWorldForDeathEffects(float flash, float shake);
    // Rebuilds the first fixture at the current scale with the default
    // filter; later when the world is locked.
    void rebuildFlippedFixture();
    // Destroys the drive joint and its body, when the world allows.
    void releaseDrive();
    // A hidden spawner unit of the "Bullet Animation" that places a bullet
    // at each shot; none without a frame.
    void buildShootingSpawner(b2World* world);

    float m_leanFactor = 1.0f;
    VxPAnimationObject* m_defaultAnimation = nullptr;
    VxPAnimationObject* m_shootingAnimation = nullptr;
    VxPAnimationObject* m_jumpAnimation = nullptr;
    VxPAnimationObject* m_defeatedAnimation = nullptr;
    VxPAnimationObject* m_moveAnimation = nullptr;
    engine::Vec2 m_drivePosition;
    b2MouseJoint* m_driveJoint = nullptr;
    b2Body* m_driveBody = nullptr;
    engine::Vec2 m_moveInput;
    engine::Vec2 m_frameVelocity;
    std::uint32_t m_controlFlags = 0;
    float m_jumpTime = 0.0f;
    std::int32_t m_jumpCount = 0;
    // The jump was let go before its force acted: the force ends once it
    // has.
    bool m_jumpReleasePending = false;
    // A jump has not left the ground yet: no ground test has missed it since.
    bool m_leavingGround = false;
    engine::Vec2 m_lastBounceForce;
    float m_tilt = 0.0f;
    bool m_falling = false;
    bool m_flipPending = false;
    std::unordered_set<VxPObjectAsset*> m_protectors;
    b2WorldManifold m_worldManifold;
    VxSound* m_shootSound = nullptr;
};
