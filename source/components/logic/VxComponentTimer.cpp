#include "components/logic/VxComponentTimer.h"

#include "core/VxModelCast.h"
#include "models/components/VxModelComponentTimer.h"

void VxComponentTimer::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    countdown_ = interval();
}

float VxComponentTimer::interval() const
{
    const auto model = modelCast<VxModelComponentTimer>(this->model());
    return model ? model->randomTimer() : 0.0f;
}

void VxComponentTimer::update(float dt)
{
    countdown_ -= dt;
    if (countdown_ <= 0.0f) {
        sendBool("Timeout", true);
        countdown_ = interval();
    }
    elapsed_ += dt;
    sendFloat("Time", elapsed_);
}
