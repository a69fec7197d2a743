/*
 * Shows a menu item through up to three child nodes for its normal, selected and disabled states.
 * Each image setter goes through setImages, which swaps the children and sizes the item. That and
 * every state change finish in updateImagesVisibility, which picks the node to show. The image
 * pointers are retained only while setImages runs; afterwards they rely on the nodes staying
 * children.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback)
{
    return initAndAutorelease(new MenuItemSprite, [&](MenuItemSprite* item) {
        return item->init() && item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback)
{
    // Creation needs a normal image, as it sets the size and is the fallback for the other states.
    if (!normalSprite)
        return false;
    if (callback)
        _callback = callback;
    setImages(normalSprite, selectedSprite, disabledSprite);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image)
{
    setImages(image, _selectedImage, _disabledImage);
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    setImages(_normalImage, image, _disabledImage);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    setImages(_normalImage, _selectedImage, image);
}

void MenuItemSprite::setImages(Node* normalImage, Node* selectedImage, Node* disabledImage)
{
    const Node* const wanted[] = {normalImage, selectedImage, disabledImage};
    // An old image that returns in another role stays a child, so swapping the normal and selected
    // images removes nothing.
    auto isWanted = [&wanted](const Node* image) {
        return image == wanted[0] || image == wanted[1] || image == wanted[2];
    };
    // Held while they move, since taking one from its parent may release it.
    for (Node* image : {normalImage, selectedImage, disabledImage})
        if (image)
            image->retain();
    for (Node* old : {_normalImage, _selectedImage, _disabledImage})
        if (old && !isWanted(old) && old->getParent() == this)
            removeChild(old, true);
    for (Node* image : {normalImage, selectedImage, disabledImage}) {
        // Skips images kept from before, and a node filling two roles that this loop has already
        // added.
        if (!image || image->getParent() == this)
            continue;
        if (image->getParent())
            image->removeFromParent();
        addChild(image);
        // Puts the image's bottom-left corner at the item's own origin, matching the rectangle
        // from (0, 0) that Menu hit-tests.
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
        image->setPosition(0.0f, 0.0f);
    }
    _normalImage = normalImage;
    _selectedImage = selectedImage;
    _disabledImage = disabledImage;
    // Only the normal image sets the size, so the touch area stays the same whichever image is
    // showing.
    if (_normalImage)
        setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
    for (Node* image : {normalImage, selectedImage, disabledImage})
        if (image)
            image->release();
}

void MenuItemSprite::selected()
{
    // The base call comes first because it sets the flag that updateImagesVisibility reads.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // Starts from the normal image and replaces it only if the state has its own. A disabled item
    // without a disabled image shows the normal one, even while selected.
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage)
        shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    // Compares nodes rather than roles, so a node shared by two roles is not hidden by its second
    // turn.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image)
            image->setVisible(image == shown);
}

} // namespace engine
