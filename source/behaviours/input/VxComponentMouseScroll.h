#pragma once

#include "behaviours/input/VxMouseComponent.h"

// The wheel's movement on every wheel event, on "Scroll", as the engine
// reports it.
class VxComponentMouseScroll : public VxMouseComponent {
public:
    void onMouseScroll(engine::EventMouse* event) override;
};
