#pragma once

#include "engine/math/Rect.h"
#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class LabelBMFont;
}
class VxModelObjectAssetPowerup;
class VxPAnimationObject;
class VxSound;

// A collectable of a 2D world: coins, magnets, strikes, invincibility,
// clearing the enemies, checkpoints, gameplay changes and the end of the
// game differ only in their asset's "Powerup Type". It waits with its idle
// animation; a character or actor that touches it becomes its target, and
// at its next update it becomes active (state 1): it plays its start
// animation and sound, shows its rewards as rising labels, adds them to the
// scores and applies its kind's effect until its "Duration" runs out
// (state 4), then plays its end sound, undoes the effect and is removed
// (state 7) once its labels have finished. Object type 4.
class VxPObjectAssetPowerup : public VxPObjectAsset {
public:
    explicit VxPObjectAssetPowerup(const std::shared_ptr<VxModelObject>& model);
    ~VxPObjectAssetPowerup() override;

    // The asset-object factory's power-up row: a power-up when its
    // "Appearance Chance" is above 99 or at least a draw modulo 100; null
    // otherwise and for any other model.
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    void update(float dt) override;
    void setVisible(bool visible) override;
    void setState(std::int32_t state) override;
    // One size shared by every power-up (the first idle animation's), placed
    // at this power-up's position in the game field.
    engine::Rect boundingRect() const override;
    // Only a power-up with a body can be activated.
    void activate() override;
    bool castsShadow() const override;
    // While active, the power-up stays movable.
    void setMovable(bool movable) override;
    // No body without an idle animation; otherwise a sensor.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // Taking the power-up: records the target and asks for state 1.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;

    void activatePowerup();
    void deactivatePowerup();
    bool isPowerupActive() const { return m_powerupActive; }
    std::string powerupType() const;
    // The loop callback of a start animation that does not loop.
    void onStartAnimationFinished();
    // The removal callback on the target.
    void onTargetRemoved();

    VxPAnimationObject* idleAnimation() const { return m_idleAnimation; }
    VxPAnimationObject* startAnimation() const { return m_startAnimation; }
    engine::LabelBMFont* coinRewardLabel() const { return m_coinRewardLabel; }
    engine::LabelBMFont* pointsRewardLabel() const { return m_pointsRewardLabel; }
    bool coinLabelRunning() const { return m_coinLabelRunning; }
    float coinLabelTime() const { return m_coinLabelTime; }
    bool pointsLabelRunning() const { return m_pointsLabelRunning; }
    float pointsLabelTime() const { return m_pointsLabelTime; }
    float timeLeft() const { return m_timeLeft; }
    bool hasEffect() const { return m_hasEffect; }
    VxPObjectAsset* target() const { return m_target; }
    VxSound* startSound() const { return m_startSound; }

private:
    std::shared_ptr<VxModelObjectAssetPowerup> powerupModel() const;
    engine::LabelBMFont* makeRewardLabel(std::int32_t reward, bool shown);
    // Takes the start animation back from the target: the character's
    // state visual for a replacing animation, the overlay otherwise.
    void takeBackStartAnimation();
    // Moves a reward label along its rising path; true when it has ended.
    bool advanceLabel(engine::LabelBMFont* label, float& time, float dt);
    void setTarget(VxPObjectAsset* target);
    // Adds the power-up to (or takes it from) every registered player
    // character's set of active power-ups.
    void protectCharacters(bool add);

    VxPAnimationObject* m_idleAnimation = nullptr;
    VxPAnimationObject* m_startAnimation = nullptr;
    bool m_coinLabelRunning = false;
    float m_coinLabelTime = 0.0f;
    engine::LabelBMFont* m_coinRewardLabel = nullptr;
    bool m_pointsLabelRunning = false;
    float m_pointsLabelTime = 0.0f;
    engine::LabelBMFont* m_pointsRewardLabel = nullptr;
    bool m_characterConstraint = false;
    bool m_screenConstraint = false;
    bool m_nextCheckpointPending = false;
    bool m_endGamePending = false;
    float m_timeLeft = 0.0f;
    bool m_hasEffect = false;
    bool m_powerupActive = false;
    VxPObjectAsset* m_target = nullptr;
    VxSound* m_startSound = nullptr;
};
