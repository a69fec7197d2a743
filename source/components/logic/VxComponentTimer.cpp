/*
 * Counts down an interval drawn from the model and adds up the running time beside it. The two are
 * independent: a timeout starts a new countdown but leaves the elapsed time alone.
 */
#include "components/logic/VxComponentTimer.h"

#include "core/VxDataRepair.h"
#include "core/VxModelCast.h"
#include "models/components/VxModelComponentTimer.h"

#include <cmath>

void VxComponentTimer::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    countdown_ = interval();
}

float VxComponentTimer::interval() const
{
    const auto model = modelCast<VxModelComponentTimer>(this->model());
    // Without a timer model the interval is 0, so every update with a dt of 0 or more signals.
    const float interval = model ? model->randomTimer() : 0.0f;
    if (!std::isfinite(interval)) {
        VxDataRepair::report("VxComponentTimer", *model, "Timer",
                             "is not a usable number (with its variance); the timer never runs out");
    }
    return interval;
}

void VxComponentTimer::update(float dt)
{
    countdown_ -= dt;
    // Tested once per update: a dt of 1 over intervals of 0.3 gives one signal, not three.
    if (countdown_ <= 0.0f) {
        sendBool("Timeout", true);
        countdown_ = interval();
    }
    elapsed_ += dt;
    sendFloat("Time", elapsed_);
}
