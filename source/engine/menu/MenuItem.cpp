/*
 * Keeps an item's selected and enabled flags and its binding. setTarget wraps a target and
 * selector in a lambda, so both kinds of binding end up in _callback and activate has one path to
 * call.
 */
#include "engine/menu/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create()
{
    return create(ccMenuCallback());
}

MenuItem* MenuItem::create(const ccMenuCallback& callback)
{
    return initAndAutorelease(new MenuItem, [&callback](MenuItem* item) { return item->initWithCallback(callback); });
}

MenuItem::MenuItem()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback)
{
    _callback = callback;
    return init();
}

void MenuItem::activate()
{
    if (!_enabled || !_callback)
        return;
    // The callback may release the item (a screen replacing itself).
    retain();
    // A copy is called because the callback may rebind this item, which would destroy the function
    // object while it runs.
    ccMenuCallback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected()
{
    _selected = true;
}

void MenuItem::unselected()
{
    _selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    _enabled = enabled;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
    // Passing null for either argument unbinds the item.
    if (!target || !selector) {
        _callback = nullptr;
        return;
    }
    _callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
}

void MenuItem::setCallback(const ccMenuCallback& callback)
{
    _callback = callback;
}

} // namespace engine
