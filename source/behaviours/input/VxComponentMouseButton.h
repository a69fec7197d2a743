#pragma once

#include "behaviours/input/VxMouseComponent.h"

// One mouse button (the number "Mouse Buttons" holds, 0 when it holds none):
// "Pressed" true when it goes down; "Released" true then "Pressed" false
// when it comes up.
class VxComponentMouseButton : public VxMouseComponent {
public:
    void onMouseDown(engine::EventMouse* event) override;
    void onMouseUp(engine::EventMouse* event) override;

private:
    bool isWatchedButton(const engine::EventMouse* event) const;
};
