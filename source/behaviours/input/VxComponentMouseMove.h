#pragma once

#include "behaviours/input/VxMouseComponent.h"

// The pointer's position on every move, on "Position": x as the engine's
// mouse event has it, y counted from the top of the window (window height
// minus the event's y, whose origin is at the bottom).
class VxComponentMouseMove : public VxMouseComponent {
public:
    void onMouseMove(engine::EventMouse* event) override;
};
