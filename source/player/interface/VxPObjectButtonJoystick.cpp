/*
 * Turns the travel of a finger into movement for the shared input controller. The start point kept
 * when a touch is accepted is the origin the relative style measures from, and both styles pass
 * their offset through the same flip and rotation before scaling it by the sensitivity.
 */
#include "player/interface/VxPObjectButtonJoystick.h"

#include "engine/event/Touch.h"
#include "models/objects/VxModelObjectManipulator.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxManipulatorArea.h"

VxPObjectButtonJoystick::VxPObjectButtonJoystick()
{
    registerTouch(1);
}

VxPObjectButtonJoystick* VxPObjectButtonJoystick::create(const std::shared_ptr<VxModelObjectManipulator>& model)
{
    auto* joystick = new VxPObjectButtonJoystick();
    joystick->setModel(model);
    joystick->autorelease();
    return joystick;
}

void VxPObjectButtonJoystick::setModel(const std::shared_ptr<VxModelObjectManipulator>& model)
{
    VxPObjectManipulator::setModel(model);
    if (m_model) {
        setPosition(m_model->positionAt(0.0f, 0));
    }
}

bool VxPObjectButtonJoystick::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!m_model || !touchInArea(*this, *m_model, *touch)) {
        return false;
    }
    m_touchStart = touch->getLocationInView();
    return true;
}

engine::Vec2 VxPObjectButtonJoystick::steering(engine::Vec2 offset) const
{
    offset.y = -offset.y;
    const float rotation = m_model ? m_model->rotationAt(0.0f, 0) : 0.0f;
    // The factor turns degrees into radians, so a model rotation of 90 becomes about 1.5708.
    return offset.rotateByAngle(engine::Vec2::ZERO, static_cast<float>(rotation * 0.017453292));
}

void VxPObjectButtonJoystick::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    VxPInputController* controller = VxPInputController::getInstance();
    const double sensitivity = this->sensitivity();
    if (!m_absolute) {
        // The whole offset from the start is sent on each move: at sensitivity 50 the factor is
        // 0.5, so 40 units of x (with no rotation) give 20.
        const engine::Vec2 d = steering(touch->getLocationInView() - m_touchStart);
        const double factor = sensitivity * 0.01;
        controller->dispatchMovement(engine::Vec2(static_cast<float>(d.x * factor), static_cast<float>(d.y * factor)));
        return;
    }
    // Just the step since the previous move counts here, so m_touchStart plays no part.
    const engine::Vec2 d = steering(touch->getLocationInView() - touch->getPreviousLocationInView());
    controller->applyJoystick(static_cast<float>(d.x * sensitivity * 0.1), static_cast<float>(d.y * sensitivity * 0.1));
}

void VxPObjectButtonJoystick::onTouchEnded(engine::Touch*, engine::Event*)
{
    VxPInputController::getInstance()->dispatchMovement(engine::Vec2::ZERO);
}
