#pragma once

#include "components/VxGraphComponent.h"

// One of several states is active: a true on a state's input announces that
// state (true on its output) and every other one (false), in list order.
class VxComponentState : public VxGraphComponent {
public:
    // Announces the first state.
    void init() override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
};
