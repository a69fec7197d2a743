#pragma once

#include "player/interface/VxPObjectButton.h"

#include <memory>

namespace engine {
class LabelBMFont;
}
class VxModelAssetPowerup;
class VxModelObjectButtonPowerup;

// A button that uses a power-up from the player's inventory (its action is
// bound to the screen's power-up handler). It shows how many are left and,
// with a "Refill Timeout", the time until the next one refills; it is
// disabled while none is left, and in a 2D world hidden until the play has
// gone far enough ("Visibility Threshold", percent of the best distance).
class VxPObjectButtonPowerup : public VxPObjectButton {
public:
    static VxPObjectButtonPowerup* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    // Finds the power-up, makes the count and timer labels (from the game's
    // first font) and starts a refill when the inventory is below "Max
    // Refill".
    void setModel(const std::shared_ptr<VxModelObjectButton>& model) override;
    void update(float dt) override;
    // With "Force Action on Press" the action runs on touch down instead of
    // on release.
    void selected() override;
    void activate() override;

    const std::shared_ptr<VxModelAssetPowerup>& powerupAsset() const { return m_powerupAsset; }
    // Starts refilling the power-up when the button has a refill time; the
    // settings controller ignores it while one runs or the maximum is held.
    void startRefillIfNeeded();

    engine::LabelBMFont* countLabel() const { return m_countLabel; }
    engine::LabelBMFont* timerLabel() const { return m_timerLabel; }

protected:
    VxPObjectButtonPowerup() = default;

private:
    VxModelObjectButtonPowerup* powerupModel() const;
    // A label of the game's first font placed above the button's centre by
    // the extra height; null when the game has no usable font.
    engine::LabelBMFont* addLabel(const VxModelObjectButtonPowerup& model, float extraHeight);

    std::shared_ptr<VxModelAssetPowerup> m_powerupAsset;
    engine::LabelBMFont* m_countLabel = nullptr;
    engine::LabelBMFont* m_timerLabel = nullptr;
};
