#pragma once

#include "engine/math/Rect.h"
#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxModelObjectAssetUnit;
class VxPAnimationObject;
class VxSound;

// A non-player object of a 2D world made from an obstacle asset: a platform,
// an enemy or a decoration. It moves linearly or under physics with
// randomised speeds, wakes up by distance, at once or when touched, applies
// the contact-damage rule, can be a one-way platform and can spawn copies of
// itself (all the time, or on the shoot or jump action). Logic assets leave
// position and rotation changes that its next update applies.
//
// Contact handlers change only flags, the list of passing objects and
// contact enabling; body changes wait for the next update.
class VxPObjectAssetUnit : public VxPObjectAsset {
public:
    // A pending change of a logic asset: the value and "kAdd", "kMultiply",
    // "kReplace" or "kNone".
    struct Change {
        float value = 0.0f;
        std::string kind = "kNone";
    };

    // m + p for "kAdd", p * m for "kMultiply", m for "kReplace"; p for any
    // other kind.
    static float applyOperation(const std::string& kind, float m, float p);

    // Null unless the model is a unit whose asset is an obstacle asset.
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    explicit VxPObjectAssetUnit(const std::shared_ptr<VxModelObject>& model);
    ~VxPObjectAssetUnit() override;

    void setVisible(bool visible) override;
    void update(float dt) override;
    void setState(std::int32_t state) override;
    engine::Rect boundingRect() const override;
    void activate() override;
    void setSpawner(bool spawner) override;
    void setObjectType(std::int32_t bits) override;
    void setOpacity(float opacity) override;
    bool castsShadow() const override { return m_collisionType != 0; }
    // Without an idle animation the unit has no body; a spawner's body is a
    // sensor.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;
    void endContact(VxPObjectAsset* other, b2Contact* contact) override;
    void preSolve(VxPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void spawn() override;
    float wakeupDistance() const override;
    float sleepDistance() const override;
    void onTransformChanged() override;
    bool canCollide() const override { return m_oneWayOpen; }

    // Whether the other object may collide with this one-way platform, the
    // normal pointing from this unit to the other in the unit body's frame
    // (a zero normal takes the other body's velocity instead).
    bool oneWayTest(VxPObjectAsset* other, const engine::Vec2& normal) const;
    // The end of the defeated animation: a dying unit is removed.
    void onDefeatedAnimationFinished();
    void setChangeX(float value, const std::string& kind);
    void setChangeY(float value, const std::string& kind);
    void setChangeRotation(float value, const std::string& kind);
    void setAngularSpeed(float speed) { m_angularSpeed = speed; }

    std::shared_ptr<VxModelObjectAssetUnit> unitModel() const;
    VxPAnimationObject* idleAnimation() const { return m_idleAnimation; }
    VxPAnimationObject* defeatedAnimation() const { return m_defeatedAnimation; }
    const engine::Rect& localRect() const { return m_localRect; }
    bool isWakePending() const { return m_wakePending; }
    const std::vector<std::uint32_t>& excludedIds() const { return m_excludedIds; }
    const Change& changeX() const { return m_changeX; }
    const Change& changeY() const { return m_changeY; }
    const Change& changeRotation() const { return m_changeRotation; }
    std::int32_t wakeupType() const { return m_wakeupType; }
    std::int32_t sleepType() const { return m_sleepType; }
    bool resetsSpawnTimer() const { return m_resetSpawnTimer; }
    VxSound* wakeupSound() const { return m_wakeupSound; }

private:
    // Turns the static body into a moving one.
    void startMoving(b2Body* body);
    // Applies and clears the logic asset's pending changes.
    void applyChanges(b2Body* body);
    // Tells the characters joined to the body whether they stand on ground.
    void groundJoinedCharacters(bool grounded);
    void leaveInputControls();

    VxPAnimationObject* m_idleAnimation = nullptr;
    VxPAnimationObject* m_defeatedAnimation = nullptr;
    engine::Rect m_localRect;
    bool m_wakePending = false;
    bool m_oneWayOpen = true;
    std::vector<std::uint32_t> m_excludedIds;
    Change m_changeX;
    Change m_changeY;
    Change m_changeRotation;
    VxSound* m_wakeupSound = nullptr;
};
