#pragma once

#include "models/buttons/VxModelObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSprite;
class VxAttributeString;
class VxAttributeStringList;
class VxModelSpriteContainer;

// The generated base of the lock button, a button that stays locked until
// bought and then leads to a world or scene: the pictures while locked after
// "Image Selected", and after "Action" the way it is bought ("Unlock",
// "Price", "Store Identifier") and where it leads ("Destination", "World",
// "Scene" with the decimal id of the destination model, "Auto Follow",
// "Auto Lock").
class VxBaseModelObjectLockButton : public VxModelObjectButton {
public:
    explicit VxBaseModelObjectLockButton(const std::string& name);
    VxBaseModelObjectLockButton(const VxBaseModelObjectLockButton& source);

    std::shared_ptr<VxModelSpriteContainer> lockedImage() const;
    std::shared_ptr<VxModelSpriteContainer> lockedImageSelected() const;
    std::string unlock() const;
    float price() const;
    std::string storeIdentifier() const;
    std::string destination() const;
    std::string world() const;
    std::string scene() const;
    // "Scene" read as an id; 0 when it holds none.
    std::uint32_t sceneId() const;
    bool autoFollow() const;
    bool autoLock() const;

protected:
    VxAttributeSprite* m_lockedImage = nullptr;
    VxAttributeSprite* m_lockedImageSelected = nullptr;
    VxAttributeStringList* m_unlock = nullptr;
    VxAttributeFloat* m_price = nullptr;
    VxAttributeString* m_storeIdentifier = nullptr;
    VxAttributeStringList* m_destination = nullptr;
    VxAttributeStringList* m_world = nullptr;
    VxAttributeStringList* m_scene = nullptr;
    VxAttributeBool* m_autoFollow = nullptr;
    VxAttributeBool* m_autoLock = nullptr;
};
