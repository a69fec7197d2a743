#pragma once

#include "components/VxGraphComponent.h"
#include "player/interface/VxPObjectTouchHandler.h"

// A touch anywhere on the screen: while "Enabled" (false until a signal
// says otherwise), "Pressed" follows the finger and "Released" marks its
// lift. It claims every touch, never swallowing it.
class VxComponentTouch : public VxGraphComponent, public VxPObjectTouchHandler {
public:
    VxComponentTouch();

    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool inputEnabled_ = false;
    bool touching_ = false;
};
