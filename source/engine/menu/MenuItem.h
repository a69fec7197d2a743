#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

// A member function of a Ref called with the item that was activated.
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define CC_MENU_SELECTOR(_SELECTOR) static_cast<engine::SEL_MenuHandler>(&_SELECTOR)

using ccMenuCallback = std::function<void(Ref*)>;

// An entry of a Menu: a node that is pressed (selected), released
// (unselected) and activated by the menu's touches. Activation calls the
// item's binding (a target with its selector, or a callback; the later
// binding replaces the earlier) while the item is enabled.
class MenuItem : public Node {
public:
    // A new item without images, autoreleased.
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);

    // Calls the binding with this item, only while enabled.
    virtual void activate();
    // The touch went down on the item (or came back onto it).
    virtual void selected();
    // The touch left the item or ended.
    virtual void unselected();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }

    // Binds the target's member function (the target is not retained).
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const ccMenuCallback& callback);

protected:
    MenuItem();
    bool initWithCallback(const ccMenuCallback& callback);

    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

} // namespace engine
