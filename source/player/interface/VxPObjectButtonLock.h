#pragma once

#include "player/interface/VxPObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelObjectLockButton;

// A button that guards a scene until it is bought. While its entry in the
// lock-state table (under the button model's name) says locked, it shows its
// "Locked Image" and a press buys it with coins or by an in-app purchase.
// Once unlocked a press sets the scene the game opens next ("Destination"),
// locks again with "Auto Lock", and acts as a plain button. With "Auto
// Follow" a purchase goes on to the destination at once. Built without
// images: setModel makes them, and so does every change of its lock state.
class VxPObjectButtonLock : public VxPObjectButton {
public:
    // A button without images, listening for the lock-state table being
    // replaced, autoreleased.
    static VxPObjectButtonLock* create();

    ~VxPObjectButtonLock() override;

    void update(float dt) override;
    void activate() override;
    void setModel(const std::shared_ptr<VxModelObjectButton>& model) override;

    // Takes the button's entry of the lock-state table again and remakes the
    // images (the table's listener: a table read or cleared invalidates the
    // entry held).
    void refreshLockState();
    // The locked or unlocked images; nothing without a model.
    void refreshImages();
    // The thing is bought: unlocked, and with "Auto Follow" pressed at once.
    void onPurchased(const std::string& productId);

    bool locked() const { return m_locked; }
    // The lock-state entry (1 locked, 0 unlocked), or null without a model.
    const std::uint8_t* lockState() const { return m_lockState; }

protected:
    VxPObjectButtonLock();

private:
    VxModelObjectLockButton* lockModel() const;

    std::uint8_t* m_lockState = nullptr;
    bool m_locked = true;
};
