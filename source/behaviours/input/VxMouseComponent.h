#pragma once

#include "components/VxGraphComponent.h"
#include "player/input/VxMouseHandler.h"

// The common frame of the mouse nodes: the mouse listener is registered with
// the model.
class VxMouseComponent : public VxGraphComponent, public VxMouseHandler {
public:
    void setModel(std::shared_ptr<VxModelComponent> model) override;
};
