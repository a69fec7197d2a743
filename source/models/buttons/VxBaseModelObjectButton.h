#pragma once

#include "models/objects/VxModelObjectImage.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeKey;
class VxAttributeSound;
class VxAttributeSprite;
class VxAttributeStringList;
class VxModelSound;
class VxModelSpriteContainer;

// The generated base of the buttons: the pressed image, the action, the use
// interval, the screens to go back to, the sounds, the keyboard key, the
// touch emulation and the navigation link, an output port named like the
// button whose one connection leads to the model the button opens.
class VxBaseModelObjectButton : public VxModelObjectImage {
public:
    explicit VxBaseModelObjectButton(const std::string& name);
    VxBaseModelObjectButton(const VxBaseModelObjectButton& source);

    std::shared_ptr<VxModelSpriteContainer> imageSelected() const;
    std::string action() const;
    std::shared_ptr<VxModelSound> clickSound() const;
    std::shared_ptr<VxModelSound> releaseSound() const;
    bool blockTouch() const;
    std::int32_t keyboardKey() const;

    // The navigation link. Its name is the button's name, unless another
    // attribute of the button already has that name.
    VxAttribute* navigationLink() const { return m_navigationLink; }

protected:
    VxAttributeSprite* m_imageSelected = nullptr;
    // The kinds that re-bind "Action" to "Powerup Selection" set it again.
    VxAttributeStringList* m_action = nullptr;
    VxAttributeFloat* m_interval = nullptr;
    VxAttributeBool* m_hideForInterval = nullptr;
    VxAttributeStringList* m_backTo = nullptr;
    VxAttributeStringList* m_backToWorld = nullptr;
    VxAttributeSound* m_clickSound = nullptr;
    VxAttributeSound* m_releaseSound = nullptr;
    VxAttributeBool* m_blockTouch = nullptr;
    VxAttributeKey* m_keyboardKey = nullptr;
    VxAttributeFloat* m_touchEmulation = nullptr;
    VxAttribute* m_navigationLink = nullptr;
};
