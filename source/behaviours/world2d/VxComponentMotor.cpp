/*
 * Drives a body with a velocity that the component keeps itself. The model supplies the starting
 * values and an event text that picks the trigger: setModel binds the button case, setAsset the
 * collision case, and both end in multiply. The kept values are not read back from the body, so
 * update imposes the result of all multiplications so far, whatever the physics did in between.
 */
#include "behaviours/world2d/VxComponentMotor.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/components/VxBaseModelComponentMotor.h"
#include "player/world2d/VxPObjectAsset.h"

#include <box2d/b2_body.h>

namespace {

constexpr int kActionPressed = 11;

std::shared_ptr<VxBaseModelComponentMotor> motorModel(const VxComponent& component)
{
    return modelKindCast<VxBaseModelComponentMotor>(component.model());
}

} // namespace

VxComponentMotor::~VxComponentMotor()
{
    log("[VxComponentMotor] deallocate");
}

void VxComponentMotor::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const auto motor = motorModel(*this);
    if (!motor)
        return;
    motorVelocity_ = motor->linearVelocity();
    angularVelocity_ = motor->angularVelocity();
    // Bound without the name test of bindControl, so any control that sends this code multiplies.
    if (motor->event() == "kEventButton")
        bindAction(kActionPressed, [this](engine::Node*) { multiply(); });
}

void VxComponentMotor::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto motor = motorModel(*this);
    if (asset && motor && motor->event() == "kEventCollision") {
        asset->addCallback(VxPObjectAsset::kCallbackContact, this,
                           [this](VxPObjectAsset* self, VxPObjectAsset* other) { onContact(self, other); });
    }
}

void VxComponentMotor::onContact(VxPObjectAsset*, VxPObjectAsset* other)
{
    const auto motor = motorModel(*this);
    if (motor && other && (other->objectType() & VxPObject::kTypeUnit) != 0 &&
        placesAsset(*other, motor->affectedAssetId()))
        multiply();
}

void VxComponentMotor::multiply()
{
    const auto motor = motorModel(*this);
    if (!motor)
        return;
    // A velocity of 2 with a multiplier of 1.5 becomes 3, then 4.5. A multiplier of 0 leaves the
    // axis at 0 for good, and update then hands it to the physics.
    const engine::Vec2 factor = motor->linearMultiplier();
    motorVelocity_.x *= factor.x;
    motorVelocity_.y *= factor.y;
    angularVelocity_ *= motor->angularMultiplier();
}

void VxComponentMotor::update(float)
{
    b2Body* body = asset() ? asset()->getBody() : nullptr;
    if (!body || body->GetType() == b2_staticBody)
        return;
    const b2Vec2 current = body->GetLinearVelocity();
    // An axis at 0 gets the body's own value back, so gravity, for example, goes on working on it.
    body->SetLinearVelocity(b2Vec2(motorVelocity_.x != 0.0f ? motorVelocity_.x : current.x,
                                   motorVelocity_.y != 0.0f ? motorVelocity_.y : current.y));
    // Unlike the linear axes, an angular velocity of 0 is imposed too and stops the body's
    // turning.
    body->SetAngularVelocity(angularVelocity_);
}
