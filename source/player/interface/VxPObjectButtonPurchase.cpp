/*
 * Sells one item per button and keeps the sale consistent across the settings, the lock-state
 * table and the screen. setModel gathers what a sale needs: the power-up, a pointer to the table
 * entry and the sound; update then decides on visibility while the button is enabled. A sale
 * arrives through buy, which takes coins first when they are the method, or through
 * purchaseCompleted with a product identifier; buy itself calls the latter to finish a removal of
 * ads. Both mark the sale and save the settings, and both hold a reference to the button and its
 * model while they run.
 */
#include "player/interface/VxPObjectButtonPurchase.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPScreenScene.h"

namespace {

// Passed as the product by buy; purchaseCompleted recognises it and leaves the sound to buy, so it
// plays once.
const char* const kNonStorePurchase = "non IAP purchase";

bool isRepeatable(const VxModelObjectButtonPurchase& model)
{
    return model.oneTimePurchase() == "kDefault";
}

} // namespace

VxPObjectButtonPurchase* VxPObjectButtonPurchase::create(engine::Node* normal, engine::Node* pressed,
                                                         engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonPurchase(), [&](VxPObjectButtonPurchase* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

VxPObjectButtonPurchase::VxPObjectButtonPurchase()
{
    // The callback captures this, so the destructor has to remove it before the object goes.
    VxPSettingsController::addLockStateListener(this, [this] { refreshBoughtFlag(); });
}

VxPObjectButtonPurchase::~VxPObjectButtonPurchase()
{
    VxPSettingsController::removeLockStateListeners(this);
    // A later purchase must not reach a button that is gone.
    VxPurchaseBridge::getInstance()->clearListener(this);
    if (m_purchaseSound != nullptr) {
        VxSound::destroy(m_purchaseSound);
    }
}

void VxPObjectButtonPurchase::rearmPerGamePurchases()
{
    for (const std::shared_ptr<VxModelObjectButtonPurchase>& model :
         VxModelController::getInstance()->getModelsOfClass<VxModelObjectButtonPurchase>()) {
        if (model->oneTimePurchase() == "kPerGamePurchase") {
            unlockedFlagFor(model->name()) = 1;
        }
    }
}

VxModelObjectButtonPurchase* VxPObjectButtonPurchase::purchaseModel() const
{
    return dynamic_cast<VxModelObjectButtonPurchase*>(model().get());
}

// Keeps the address of the table entry, not its value, so markBought writes straight into the
// table. The address has to be taken again when the lock states change, which is what the listener
// does.
void VxPObjectButtonPurchase::refreshBoughtFlag()
{
    m_boughtFlag = model() ? &unlockedFlagFor(model()->name()) : nullptr;
}

// Disabling matters as much as hiding: update returns early for a disabled button, and would
// otherwise make it visible again on a later frame.
void VxPObjectButtonPurchase::hideAndDisable()
{
    setVisible(false);
    setEnabled(false);
}

void VxPObjectButtonPurchase::markBought(const VxModelObjectButtonPurchase& model)
{
    if (isRepeatable(model)) {
        return;
    }
    if (m_boughtFlag != nullptr) {
        *m_boughtFlag = 0;
    }
    hideAndDisable();
}

void VxPObjectButtonPurchase::addToInventory(const VxModelObjectButtonPurchase& model)
{
    if (!m_powerup) {
        return;
    }
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // The sum is made in float and cut toward 0 when stored: a quantity of 2.5 on top of 3 owned
    // gives 5.5 and is saved as 5.
    const float count = model.quantity() + static_cast<float>(settings->inventoryCount(m_powerup));
    settings->setInventoryCount(m_powerup, static_cast<std::int32_t>(count));
}

void VxPObjectButtonPurchase::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    VxPObjectButton::setModel(model);
    // Everything taken from the previous model goes first, so the early return below leaves none
    // of its power-up, flag or sound behind.
    m_powerup.reset();
    m_boughtFlag = nullptr;
    if (m_purchaseSound != nullptr) {
        VxSound::destroy(m_purchaseSound);
        m_purchaseSound = nullptr;
    }
    VxModelObjectButtonPurchase* purchase = purchaseModel();
    if (purchase == nullptr) {
        m_rewardedVideo = false;
        return;
    }
    if (purchase->type() == "kPurchasePowerup") {
        m_powerup =
            modelCast<VxModelAssetPowerup>(VxModelController::getInstance()->getModel(purchase->powerupAssetId()));
    } else if (purchase->type() == "kPurchaseRemoveAds" &&
               VxPSettingsController::getInstance()->isRemoveAdsPurchased()) {
        hideAndDisable();
    }
    m_rewardedVideo = purchase->purchaseMethod() == "kRewardedVideos";
    // A one-time purchase with an interval above 1 is not checked against the table here, so an
    // entry of 0 does not hide it at this point.
    if (!isRepeatable(*purchase) && valueOf(boundAttribute<VxAttributeFloat>(*purchase, "Interval")) <= 1.0f) {
        refreshBoughtFlag();
        if (m_boughtFlag != nullptr && *m_boughtFlag == 0) {
            hideAndDisable();
        }
    }
    if (const std::shared_ptr<VxModelSound> sound = purchase->purchaseCompleteSound()) {
        m_purchaseSound = new VxSound(sound, 0);
    }
}

void VxPObjectButtonPurchase::update(float dt)
{
    VxPObjectButton::update(dt);
    if (!isEnabled()) {
        return;
    }
    VxModelObjectButtonPurchase* purchase = purchaseModel();
    if (purchase == nullptr) {
        return;
    }
    if (m_rewardedVideo) {
        if (!VxAdsManager::getInstance()->isRewardedVideoReady() || !purchase->isAvailable()) {
            setVisible(false);
            return;
        }
        setVisible(true);
    }
    // A threshold of 0 or less switches the distance rule off. With 100 the button shows at a
    // distance of 99 and is hidden from 100 on; this overrides the visibility set for a ready
    // video above.
    const float threshold = purchase->visibilityThreshold();
    if (threshold > 0.0f && VxPScreenScene::playing() != nullptr) {
        setVisible(threshold > currentScores().distance.current);
    } else {
        setVisible(true);
    }
}

void VxPObjectButtonPurchase::buy()
{
    VxModelObjectButtonPurchase* purchase = purchaseModel();
    if (purchase == nullptr) {
        return;
    }
    // What is handed over may reach the screens, which may let go of the
    // button.
    retain();
    // purchase is a raw pointer into the model, so this copy keeps it valid even if a screen gives
    // the button another model meanwhile.
    const std::shared_ptr<VxModelObjectButton> keepModel = model();
    const std::string method = purchase->purchaseMethod();
    // Payment comes before any goods, and a short balance leaves without marking or saving
    // anything. Each way out after retain needs its own release.
    if (method == "kInGameCurrency" && !payCoins(purchase->price())) {
        release();
        return;
    }

    if (!purchase->buyAndUse()) {
        addToInventory(*purchase);
    } else if (purchase->type() == "kPurchasePowerup") {
        if (VxPScreen* screen = runningScreen()) {
            screen->collectCoin(m_powerup, true);
        }
    } else if (purchase->type() == "kPurchaseRemoveAds") {
        // This marks and saves once already; the same steps below repeat without harm, since they
        // set the entry to 0 and hide the button again.
        purchaseCompleted(kNonStorePurchase);
    }
    markBought(*purchase);
    VxPSettingsController::getInstance()->save();
    if (m_purchaseSound != nullptr) {
        m_purchaseSound->play(false, false);
    }
    if (method == "kRewardedVideos") {
        // No interstitial right after the video.
        for (const std::shared_ptr<VxModelScreen>& screen :
             VxModelController::getInstance()->getModelsKindOf<VxModelScreen>()) {
            screen->setInterstitialShowCount(0);
        }
    }
    if (auto* screen = dynamic_cast<VxPScreenUi*>(VxScreenNavigator::getInstance()->currentScreenLayer())) {
        screen->refreshUnlockButton();
    }
    release();
}

void VxPObjectButtonPurchase::purchaseCompleted(const std::string& productId)
{
    VxModelObjectButtonPurchase* purchase = purchaseModel();
    if (purchase == nullptr) {
        return;
    }
    retain();
    const std::shared_ptr<VxModelObjectButton> keepModel = model();
    markBought(*purchase);
    log("[VxPObjectButtonPurchase] purchase did comlete: %s", productId.c_str());
    // The power-up is handed over only when the reported product is the one this model sells.
    if (purchase->type() == "kPurchasePowerup" && productId == purchase->storeIdentifier()) {
        if (!purchase->buyAndUse()) {
            addToInventory(*purchase);
        } else if (VxPScreenScene* world = VxPScreenScene::playing()) {
            world->collectCoin(m_powerup, true);
        } else if (m_powerup && m_powerup->powerupType() == "kPowerupCoin") {
            // With no 2D world playing there is nothing to collect in, so a coin power-up is
            // credited directly to the scores, as whole coins and points.
            VxScoreEntry& scores = scoresFor("");
            scores.coins.add(wholeInt32(m_powerup->rewardCoins()));
            scores.points.add(wholeInt32(m_powerup->rewardPoints()));
        }
    }
    if (purchase->type() == "kPurchaseRemoveAds") {
        // Set before the screen is told, so that a screen asking the settings from its handler
        // already finds the ads removed.
        VxPSettingsController::getInstance()->setRemoveAdsPurchased(true);
        if (getNormalImage() != nullptr) {
            setEnabled(false);
            setVisible(false);
        }
        if (VxPScreen* screen = runningScreen()) {
            screen->onRemoveAdsPurchased();
        }
    }
    VxPSettingsController::getInstance()->save();
    if (m_purchaseSound != nullptr && productId != kNonStorePurchase) {
        m_purchaseSound->play(false, false);
    }
    release();
}
