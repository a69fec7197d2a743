#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer whose children are menu items, pressed by touches (and by the left
// mouse button). A touch is claimed only when it begins on an enabled,
// visible item of an enabled, visible menu; the item is selected while the
// touch is over it and activated when the touch ends on it. A menu made with
// block-touch swallows the touches it claims, so listeners behind it never
// see them.
class Menu : public Layer {
public:
    // A new menu, autoreleased. Without block-touch it does not swallow.
    static Menu* create();
    static Menu* create(bool blockTouch);

    ~Menu() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    bool isBlockTouch() const { return _blockTouch; }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    bool initWithBlockTouch(bool blockTouch);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);

    // The front-most enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;

private:
    bool isShown() const;
    void setSelectedItem(MenuItem* item);

    bool _enabled = true;
    bool _blockTouch = false;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
};

} // namespace engine
