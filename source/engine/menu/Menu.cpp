/*
 * Turns touches into selection and activation of menu items. The listener built at init calls
 * onTouchBegan, which hit-tests the items and claims the touch by returning true; moves repeat the
 * hit test, and the end activates the item still selected. _tracking limits the menu to one touch
 * at a time, and _selectedItem holds a reference for as long as it is set.
 */
#include "engine/menu/Menu.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/menu/MenuItem.h"

namespace engine {

Menu* Menu::create()
{
    return create(false);
}

Menu* Menu::create(bool blockTouch)
{
    return initAndAutorelease(new Menu, [blockTouch](Menu* menu) { return menu->initWithBlockTouch(blockTouch); });
}

bool Menu::initWithBlockTouch(bool blockTouch)
{
    if (!Layer::init())
        return false;
    _blockTouch = blockTouch;
    _touchListener = EventListenerTouchOneByOne::create();
    // This reference lasts until the destructor releases it.
    _touchListener->retain();
    _touchListener->setSwallowTouches(blockTouch);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    return true;
}

Menu::~Menu()
{
    if (_selectedItem)
        _selectedItem->release();
    if (_touchListener) {
        // The listener's lambdas capture a raw this, so it has to leave the dispatcher before the
        // menu is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

void Menu::onEnter()
{
    Layer::onEnter();
    // onExit does not remove the listener itself, so a menu that enters again may find it still
    // registered.
    if (_touchListener && !_touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Menu::onExit()
{
    // Leaving mid-touch cancels the press without activating; a late end event then finds
    // _tracking false and returns.
    if (_tracking) {
        setSelectedItem(nullptr);
        _tracking = false;
    }
    Layer::onExit();
}

bool Menu::isShown() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const
{
    const Vec2 location = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    // Walks from the last child back so that the front-most item wins, which depends on the
    // children being sorted.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

// The selected item is held, so that removing it from the menu mid-touch is safe.
void Menu::setSelectedItem(MenuItem* item)
{
    if (item == _selectedItem)
        return;
    if (MenuItem* previous = _selectedItem) {
        // Cleared before the calls, so that code run by unselected() cannot reach this item
        // through the menu and release it twice.
        _selectedItem = nullptr;
        previous->unselected();
        previous->release();
    }
    if (item) {
        item->retain();
        _selectedItem = item;
        item->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    if (_tracking || !_enabled || !isShown())
        return false;
    // The hit test is const and takes the child order as it finds it, so pending reordering is
    // settled first.
    sortAllChildren();
    MenuItem* item = getItemForTouch(touch);
    if (!item)
        return false;
    _tracking = true;
    setSelectedItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (_tracking)
        setSelectedItem(getItemForTouch(touch));
}

void Menu::onTouchEnded(Touch*, Event*)
{
    if (!_tracking)
        return;
    // Activation may remove the menu and its items (a screen replacing itself).
    retain();
    MenuItem* item = _selectedItem;
    _tracking = false;
    if (item) {
        // setSelectedItem(nullptr) drops the menu's reference, so a local one carries the item
        // through activation.
        item->retain();
        setSelectedItem(nullptr);
        // An item taken out of the menu during the touch is not activated.
        if (item->getParent() == this)
            item->activate();
        item->release();
    }
    release();
}

} // namespace engine
