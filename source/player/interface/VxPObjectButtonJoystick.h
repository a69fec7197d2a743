#pragma once

#include "engine/math/Vec2.h"
#include "player/interface/VxPObjectManipulator.h"
#include "player/interface/VxPObjectTouchHandler.h"

#include <memory>

// The on-screen joystick. A touch that begins inside its area (100 units
// times the model's scale, centred on the node) steers the characters:
// relative style by the distance from where the finger went down, absolute
// style by each move's own increment. Lifting the finger stops them.
class VxPObjectButtonJoystick : public VxPObjectManipulator, public VxPObjectTouchHandler {
public:
    // A joystick on the model, listening for touches, autoreleased.
    static VxPObjectButtonJoystick* create(const std::shared_ptr<VxModelObjectManipulator>& model);

    // Also places the node at the model's position.
    void setModel(const std::shared_ptr<VxModelObjectManipulator>& model) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const engine::Vec2& touchStart() const { return m_touchStart; }

private:
    VxPObjectButtonJoystick();

    // A view-space offset with y turned upwards and the model's rotation
    // applied.
    engine::Vec2 steering(engine::Vec2 offset) const;

    engine::Vec2 m_touchStart;
};
