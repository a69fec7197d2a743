#pragma once

#include "player/interface/VxPObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelAssetPowerup;
class VxModelObjectButtonPurchase;
class VxSound;

// The store item of a game's menus (its action is bound to the screen's
// purchase handler): buys power-ups or the removal of ads with the collected
// coins, by in-app purchase or by a rewarded video; again and again, once for
// good or once per play. A thing bought once is remembered in the lock-state
// table under the button model's name (1 still to buy, 0 bought). The button
// hides itself when its thing is bought, when remove-ads is owned, while no
// rewarded video is ready and, in a 2D world, once the play's distance has
// reached its "Visibility Threshold".
class VxPObjectButtonPurchase : public VxPObjectButton {
public:
    static VxPObjectButtonPurchase* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    // Every purchase whose "One Time Purchase" is "kPerGamePurchase" can be
    // made again (a play restarted).
    static void rearmPerGamePurchases();

    ~VxPObjectButtonPurchase() override;

    void setModel(const std::shared_ptr<VxModelObjectButton>& model) override;
    void update(float dt) override;

    // The purchase proper: pays the coin price when the method is coins
    // (nothing at all when the balance is short), hands over the goods,
    // remembers a one-time purchase, saves and plays the purchase sound.
    void buy();
    // The end of a purchase of the product (its store identifier, or "non
    // IAP purchase" for a remove-ads bought by `buy`).
    void purchaseCompleted(const std::string& productId);
    // Takes the button's entry of the lock-state table again (it is the
    // button's lock-state listener).
    void refreshBoughtFlag();

    const std::shared_ptr<VxModelAssetPowerup>& powerup() const { return m_powerup; }
    // The lock-state entry of the button (1 still to buy, 0 bought), or null.
    const std::uint8_t* boughtFlag() const { return m_boughtFlag; }

protected:
    VxPObjectButtonPurchase();

private:
    VxModelObjectButtonPurchase* purchaseModel() const;
    // Remembers a purchase that is not repeatable, and hides the button.
    void markBought(const VxModelObjectButtonPurchase& model);
    void hideAndDisable();
    void addToInventory(const VxModelObjectButtonPurchase& model);

    std::shared_ptr<VxModelAssetPowerup> m_powerup;
    bool m_rewardedVideo = false;
    std::uint8_t* m_boughtFlag = nullptr;
    VxSound* m_purchaseSound = nullptr;
};
