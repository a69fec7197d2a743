/*
 * Queues incoming signals with a countdown each and sends them on from update. Script values and
 * bools both enter through hold, which gives every record its own delay, so a later record may be
 * due before an earlier one. A reset is only noted on arrival; update carries it out before it
 * counts down.
 */
#include "components/logic/VxComponentDelay.h"

#include "core/VxDataRepair.h"
#include "models/components/VxModelComponent.h"
#include "script/VxScriptController.h"

#include <cmath>

VxComponentDelay::~VxComponentDelay()
{
    queue_.clear();
}

void VxComponentDelay::hold(JS::HandleValue value)
{
    JSContext* cx = VxScriptController::getInstance()->context();
    if (cx == nullptr) {
        return;
    }
    Record record;
    record.remaining = floatSetting("Delay", kDefaultDelay);
    if (!std::isfinite(record.remaining)) {
        // It would never be due: every signal would wait for good.
        if (model()) {
            VxDataRepair::reportDefault("VxComponentDelay", *model(), "Delay");
        }
        record.remaining = kDefaultDelay;
    }
    record.value = std::make_unique<VxScriptValue>(cx, value);
    queue_.push_back(std::move(record));
}

void VxComponentDelay::onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value)
{
    if (isPort(port, "In")) {
        hold(value);
    } else {
        VxComponent::onSignal(sender, port, value);
    }
}

void VxComponentDelay::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (isPort(port, "In")) {
        hold(value ? JS::TrueHandleValue : JS::FalseHandleValue);
    } else if (isPort(port, "Reset") && value) {
        resetRequested_ = true;
    }
}

void VxComponentDelay::update(float dt)
{
    // Whatever arrived between the reset and this update is dropped too, since the whole queue
    // goes.
    if (resetRequested_) {
        resetRequested_ = false;
        queue_.clear();
    }
    // Fixed before the sends: a signal that comes back to "In" during one is appended past this
    // count and loses no time yet.
    const std::size_t present = queue_.size();
    std::vector<std::size_t> sent;
    for (std::size_t index = 0; index < present && index < queue_.size(); ++index) {
        queue_[index].remaining -= dt;
        // With a delay of 0.5 and steps of 0.3, 0.2 is left after the first update and -0.1 after
        // the second, which sends.
        if (queue_[index].remaining <= 0.0f) {
            sent.push_back(index);
            // The value stays where it is while it is out: the queue may
            // grow meanwhile, never shrink.
            const VxScriptValue* value = queue_[index].value.get();
            value->read([&] { sendValue("Out", value->value()); });
        }
    }
    // Erased from the back, so the remaining indices stay right: for 0 and 2, erasing 0 first
    // would move record 2 to 1.
    for (auto index = sent.rbegin(); index != sent.rend(); ++index) {
        if (*index < queue_.size()) {
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
}
