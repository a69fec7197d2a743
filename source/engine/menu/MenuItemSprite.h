#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

// A menu item shown by one of three images: the normal one, the selected one
// while pressed and the disabled one while disabled (each falls back to the
// normal image when missing). The images are nodes, usually sprites; the
// item takes the normal image's size.
class MenuItemSprite : public MenuItem {
public:
    // A new item, autoreleased; null without a normal image.
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    // Replaces all three images (pressed and disabled may be null). May be
    // called again on a live item; an empty callback keeps the current binding.
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback = ccMenuCallback());

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

    // Shows the image that fits the item's state and hides the others.
    void updateImagesVisibility();

private:
    void setImages(Node* normalImage, Node* selectedImage, Node* disabledImage);

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

} // namespace engine
