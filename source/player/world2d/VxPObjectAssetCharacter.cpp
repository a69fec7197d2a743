#include "player/world2d/VxPObjectAssetCharacter.h"

#include "core/VxModelCast.h"
#include "models/VxModelObjectAssetCharacter.h"
#include "player/VxSound.h"
#include "player/world2d/VxPGameplaySettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

VxPObjectAssetCharacter::VxPObjectAssetCharacter(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeCharacter);
}

void VxPObjectAssetCharacter::setDirection(const engine::Vec2& direction)
{
    if ((objectType() & kTypeOnPath) != 0) {
        return;
    }
    m_moveInput = direction;
    if (direction != engine::Vec2::ZERO) {
        m_controlFlags |= kMoving;
        setState(kStateActive);
    } else {
        m_controlFlags &= ~static_cast<std::uint32_t>(kMoving);
        setState(kStateIdle);
    }
}

void VxPObjectAssetCharacter::jump()
{
    const VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
    if (settings->upForceFromGround() && (m_controlFlags & kGrounded) == 0 && m_jumpCount == 0) {
        return;
    }
    if (settings->upForceCounter() > 0.0f && static_cast<float>(m_jumpCount) >= settings->upForceCounter()) {
        return;
    }
    if (settings->upForce().length() == 0.0f) {
        return;
    }
    ++m_jumpCount;
    m_controlFlags |= kJumpForce;
    m_jumpTime = 0.0f;
    if (auto model = modelCast<VxModelObjectAssetCharacter>(getModel())) {
        if (auto sound = model->jumpSound()) {
            VxSound::playAndRelease(sound, 0, false, false);
        }
    }
    if (isMovable()) {
        setState(kStateJump);
    }
    const engine::Vec2& bounce = settings->bounceForce();
    if (bounce.x != 0.0f && bounce.y != 0.0f) {
        m_controlFlags &= ~static_cast<std::uint32_t>(kGrounded);
    }
}

void VxPObjectAssetCharacter::releaseJump()
{
    m_controlFlags &= ~static_cast<std::uint32_t>(kJumpForce);
}

void VxPObjectAssetCharacter::setAction8(bool on)
{
    if (on) {
        m_controlFlags |= kShooting;
        setState(kStateAction);
    } else {
        m_controlFlags &= ~static_cast<std::uint32_t>(kShooting);
        setState(kStateIdle);
    }
}

void VxPObjectAssetCharacter::applyMoveInput(float x, float y)
{
    const engine::Vec2& speed = VxPGameplaySettings::getInstance()->moveSpeed();
    if (hasFixedPosition()) {
        m_drivePosition += engine::Vec2(speed.x * x, speed.y * y);
        if (x != 0.0f || y != 0.0f) {
            m_controlFlags |= kMoving;
            setState(kStateActive);
        } else {
            m_controlFlags &= ~static_cast<std::uint32_t>(kMoving);
            setState(kStateIdle);
        }
        return;
    }
    setDirection(engine::Vec2(speed.x * x + m_moveInput.x, speed.y * y + m_moveInput.y));
}

void VxPObjectAssetCharacter::moveDriveTarget(const engine::Vec2& position)
{
    b2Body* body = getBody();
    if (body == nullptr) {
        return;
    }
    const b2Vec2 target(position.x * 0.05f, position.y * 0.05f);
    const b2Vec2 offset = target - body->GetPosition();
    body->SetTransform(target, body->GetAngle());
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
        b2Body* other = edge->other;
        other->SetTransform(other->GetPosition() + offset, other->GetAngle());
    }
}

bool VxPObjectAssetCharacter::hasFixedPosition() const
{
    return VxPGameplaySettings::getInstance()->fixedPosition();
}
