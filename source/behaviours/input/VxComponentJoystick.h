#pragma once

#include "components/VxGraphComponent.h"
#include "player/interface/VxPObjectTouchHandler.h"

// A virtual stick driven by any touch on the screen, in view coordinates
// (origin top left, y downward): relative, it sends the drag from where the
// touch began and (0, 0) at its end; absolute ("Control Style"
// "kControlStyleAbsolute"), the touch location itself and nothing at its end.
// Each axis is sent as ("Offest" + value) × "Scale".
class VxComponentJoystick : public VxGraphComponent, public VxPObjectTouchHandler {
public:
    VxComponentJoystick();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool isAbsolute() const;
    void sendAxes();

    engine::Vec2 startPoint_;
    engine::Vec2 stick_;
};
