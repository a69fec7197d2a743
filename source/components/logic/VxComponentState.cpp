/*
 * Turns a true on one state's input into a bool on every state's output, using the port pairs
 * listed in the model. init takes the same path, by passing the first state's input to receiveBool
 * as if a signal had come in.
 */
#include "components/logic/VxComponentState.h"

#include "components/VxCompound.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxAttributeBool.h"
#include "models/components/VxModelComponentState.h"

void VxComponentState::init()
{
    const auto model = modelCast<VxModelComponentState>(this->model());
    if (model && !model->states().empty()) {
        receiveBool(this, model->states().front().input, true);
    }
}

void VxComponentState::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    const auto model = modelCast<VxModelComponentState>(this->model());
    if (!value || !model || compound() == nullptr) {
        return;
    }
    // A copy: a receiver may change the model's ports.
    const std::vector<VxModelComponentState::StatePorts> states = model->states();
    for (const VxModelComponentState::StatePorts& state : states) {
        // With three states and a true on the second input, the outputs get false, true, false.
        compound()->emitBool(this, state.output, state.input == port);
    }
}
