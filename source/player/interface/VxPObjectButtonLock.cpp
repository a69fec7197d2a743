/*
 * Keeps a button's images and its press behaviour in step with one byte of the lock-state table.
 * m_lockState points at that byte and m_locked is the copy the images were last made for; update
 * compares the two and remakes the images when they differ. A press either buys, which ends in
 * onPurchased clearing the byte, or picks the next scene and runs the plain button's press. Both
 * paths finish by saving the settings.
 */
#include "player/interface/VxPObjectButtonLock.h"

#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxSharedContainers.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"

namespace {

// Fills the product argument for coin purchases; onPurchased ignores its value.
const char* const kNonStorePurchase = "non IAP purchase";

} // namespace

VxPObjectButtonLock* VxPObjectButtonLock::create()
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonLock(),
                                            [](VxPObjectButtonLock* button) { return button->init(); });
}

VxPObjectButtonLock::VxPObjectButtonLock()
{
    // The listener captures this, so the destructor has to remove it.
    VxPSettingsController::addLockStateListener(this, [this] { refreshLockState(); });
}

VxPObjectButtonLock::~VxPObjectButtonLock()
{
    VxPSettingsController::removeLockStateListeners(this);
    // A later purchase must not reach a button that is gone.
    VxPurchaseBridge::getInstance()->clearListener(this);
}

VxModelObjectLockButton* VxPObjectButtonLock::lockModel() const
{
    return dynamic_cast<VxModelObjectLockButton*>(model().get());
}

void VxPObjectButtonLock::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    VxPObjectButton::setModel(model);
    refreshLockState();
}

void VxPObjectButtonLock::refreshLockState()
{
    if (model()) {
        // A nonzero entry means locked, whatever the function's name suggests.
        m_lockState = &unlockedFlagFor(model()->name());
        m_locked = *m_lockState != 0;
    } else {
        m_lockState = nullptr;
        m_locked = true;
    }
    refreshImages();
}

void VxPObjectButtonLock::refreshImages()
{
    if (!model()) {
        return;
    }
    Images images;
    // A locked button whose model is not a lock model falls through to its ordinary images.
    if (VxModelObjectLockButton* lock = m_locked ? lockModel() : nullptr) {
        images = imagesOf(lock->lockedImage(), lock->lockedImageSelected());
    } else {
        images = imagesOf(modelCast<VxModelSpriteContainer>(model()->frameSource()), model()->imageSelected());
    }
    initWithNormalSprite(images.normal, images.pressed, images.disabled);
    setCameraMask(getCameraMask(), true);
}

void VxPObjectButtonLock::update(float dt)
{
    if (m_lockState != nullptr && (*m_lockState != 0) != m_locked) {
        m_locked = *m_lockState != 0;
        refreshImages();
    }
    VxPObjectButton::update(dt);
}

void VxPObjectButtonLock::activate()
{
    VxModelObjectLockButton* lock = lockModel();
    // What is bought or followed may reach the screens, which may let go of
    // the button.
    retain();
    // lock is a raw pointer to the model, so the model is held too in case a call below replaces
    // it.
    const std::shared_ptr<VxModelObjectButton> keepModel = model();
    if (lock == nullptr) {
        // Nothing to buy or follow.
    } else if (m_locked) {
        const std::string method = lock->unlock();
        if (method == "kInAppPurchase") {
            const std::string product = lock->storeIdentifier();
            if (!product.empty()) {
                VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
                bridge->setListener(this,
                                    static_cast<VxPurchaseBridge::ListenerCallback>(&VxPObjectButtonLock::onPurchased));
                bridge->purchase(product, nullptr);
            }
        } else if (method == "kInGameCurrency") {
            if (payCoins(lock->price())) {
                onPurchased(kNonStorePurchase);
            } else {
                VxServices::getInstance()->askConfirmation(VxModelGeneralSettings::shared()->notEnoughCurrencyText(),
                                                           nullptr, nullptr);
            }
        }
    } else {
        VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
        const std::string destination = lock->destination();
        // A value that matches neither case leaves the navigator's destination scene as it was.
        if (destination == "kSceneDestination") {
            navigator->setDestinationSceneId(lock->sceneId());
        } else if (destination == "kNextSceneDestination") {
            navigator->setDestinationSceneId(navigator->nextSceneId(navigator->destinationSceneId()));
        }
        // Only the table entry changes here; the locked images return at the next update, when the
        // entry is compared with m_locked.
        if (lock->autoLock() && m_lockState != nullptr) {
            *m_lockState = 1;
        }
        VxPObjectButton::activate();
    }
    VxPSettingsController::getInstance()->save();
    release();
}

void VxPObjectButtonLock::onPurchased(const std::string&)
{
    if (m_lockState != nullptr) {
        *m_lockState = 0;
    }
    // Brings m_locked to false before activate is called; with the old value the press would take
    // the buying branch a second time.
    update(0.0f);
    const VxModelObjectLockButton* lock = lockModel();
    if (lock != nullptr && lock->autoFollow()) {
        activate();
    } else {
        VxPSettingsController::getInstance()->save();
    }
}
