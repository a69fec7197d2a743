/*
 * Filters mouse events down to one button, whose number is read from the model at each event.
 */
#include "behaviours/input/VxComponentMouseButton.h"

#include "core/VxModelCast.h"
#include "engine/event/EventMouse.h"
#include "models/components/VxModelComponentMouseButton.h"

bool VxComponentMouseButton::isWatchedButton(const engine::EventMouse* event) const
{
    const auto model = modelCast<VxModelComponentMouseButton>(this->model());
    // Without a model of this kind no button matches.
    return model && static_cast<int>(event->getMouseButton()) == model->mouseButton();
}

void VxComponentMouseButton::onMouseDown(engine::EventMouse* event)
{
    if (isWatchedButton(event)) {
        sendBool("Pressed", true);
    }
}

void VxComponentMouseButton::onMouseUp(engine::EventMouse* event)
{
    if (isWatchedButton(event)) {
        // "Released" goes out while "Pressed" still stands at true, the reverse of the key
        // button's order; graphs may depend on it.
        sendBool("Released", true);
        sendBool("Pressed", false);
    }
}
