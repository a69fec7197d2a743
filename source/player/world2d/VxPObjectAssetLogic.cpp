/*
 * Applies a logic object's modifiers to a unit that touches its trigger body. A contact first has
 * to pass the checks on unit, asset and operation; then each modifier that is present is combined
 * with the unit's current value. Velocities go to the unit's own movement if it has one, otherwise
 * to its Box2D body, with a change of units on the way.
 */
#include "player/world2d/VxPObjectAssetLogic.h"

#include "core/VxModelCast.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectLogic.h"
#include "player/world2d/VxPObjectAssetUnit.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>

#include <string>

namespace {

constexpr float kPixelsToMetres = 0.05f;
constexpr float kStepsPerSecond = 32.0f;

float operate(const std::string& operation, float m, float p)
{
    return VxPObjectAssetUnit::applyOperation(operation, m, p);
}

// "kAdd" with 0 and "kMultiply" with 1 change nothing and are skipped.
bool changes(const std::string& operation, float m)
{
    // "kReplace" has no neutral value, so it passes even with 0.
    return !(operation == "kAdd" && m == 0.0f) && !(operation == "kMultiply" && m == 1.0f);
}

} // namespace

VxPObjectAsset* VxPObjectAssetLogic::create(const std::shared_ptr<VxModelObject>& model)
{
    // A model of another type yields null here, so the caller has to expect it.
    if (!modelCast<VxModelObjectLogic>(model))
        return nullptr;
    return new VxPObjectAssetLogic(model);
}

VxPObjectAssetLogic::VxPObjectAssetLogic(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeLogic);
    m_collisionType = 1;
    m_destroyType = 0;
    m_linearMovement = false;
    m_unitKind = 1;
    m_sleepType = 0;
}

std::shared_ptr<VxModelObjectLogic> VxPObjectAssetLogic::logicModel() const
{
    return modelCast<VxModelObjectLogic>(getModel());
}

void VxPObjectAssetLogic::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    initTriggerPhysics(world, flag, z);
}

void VxPObjectAssetLogic::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    if (!other || !(other->objectType() & kTypeUnit))
        return;
    // Unit actors have no obstacle asset to compare and stay as they are.
    auto* unit = dynamic_cast<VxPObjectAssetUnit*>(other);
    const auto unitModel = unit ? unit->unitModel() : nullptr;
    const auto asset = unitModel ? unitModel->obstacleAsset() : nullptr;
    const auto logic = logicModel();
    if (!asset || !logic || logic->affectedAssetId() != asset->id())
        return;
    const std::string operation = logic->affectOperation();
    // From here on the operation is one of the three known ones.
    if (operation != "kAdd" && operation != "kMultiply" && operation != "kReplace")
        return;

    if (logic->hasLinearVelocityModifier()) {
        const engine::Vec2 m = logic->linearVelocityModifier();
        const bool x = logic->hasLinearVelocityXModifier();
        const bool y = logic->hasLinearVelocityYModifier();
        if (unit->hasLinearMovement()) {
            engine::Vec2 v = unit->moveVector();
            if (x)
                v.x = operate(operation, m.x, v.x);
            if (y)
                v.y = operate(operation, m.y, v.y);
            unit->setMoveVector(v);
        } else if (b2Body* body = unit->getBody()) {
            const b2Vec2 velocity = body->GetLinearVelocity();
            // The modifier is in pixels per step, so the body's velocity is converted, changed and
            // converted back. At 3.2 m/s, v.x is 2; "kMultiply" with 3 makes it 6, which is
            // written back as 9.6 m/s. An axis without a modifier keeps its speed.
            engine::Vec2 v(velocity.x / kPixelsToMetres / kStepsPerSecond,
                           velocity.y / kPixelsToMetres / kStepsPerSecond);
            if (x)
                v.x = operate(operation, m.x, v.x);
            if (y)
                v.y = operate(operation, m.y, v.y);
            VxPhysicsGuard::setLinearVelocity(
                body, b2Vec2(v.x * kPixelsToMetres * kStepsPerSecond, v.y * kPixelsToMetres * kStepsPerSecond));
        }
    }

    if (logic->hasAngularVelocityModifier()) {
        const float m = logic->angularVelocityModifier();
        if (changes(operation, m)) {
            if (unit->hasLinearMovement()) {
                unit->setAngularSpeed(operate(operation, m, unit->angularSpeed()));
            } else if (b2Body* body = unit->getBody()) {
                const float p = body->GetAngularVelocity();
                // An added or replacing value is divided by the step rate, but a factor has no
                // unit and is used as it is. Adding 64 to a body turning at 1 gives 64 / 32 + 1 =
                // 3.
                if (operation == "kAdd")
                    VxPhysicsGuard::setAngularVelocity(body, m / kStepsPerSecond + p);
                else if (operation == "kMultiply")
                    VxPhysicsGuard::setAngularVelocity(body, p * m);
                else if (operation == "kReplace")
                    VxPhysicsGuard::setAngularVelocity(body, m / kStepsPerSecond);
            }
        }
    }

    // Box2D does not let a body be moved from within a contact callback, so the unit is handed the
    // value and the operation instead of a finished result.
    const engine::Vec2 position = logic->positionModifier();
    if (logic->hasPositionXModifier() && changes(operation, position.x))
        unit->setChangeX(position.x, operation);
    if (logic->hasPositionYModifier() && changes(operation, position.y))
        unit->setChangeY(position.y, operation);
    if (logic->hasRotationModifier() && changes(operation, logic->rotationModifier()))
        unit->setChangeRotation(logic->rotationModifier(), operation);

    // Scale builds on the current value at every contact: "kMultiply" with 2 takes a scale of 1 to
    // 2, and the next contact takes it to 4.
    const engine::Vec2 scale = logic->scaleModifier();
    if (logic->hasScaleXModifier() && changes(operation, scale.x))
        unit->setScaleX(operate(operation, scale.x, unit->getScaleX()));
    if (logic->hasScaleYModifier() && changes(operation, scale.y))
        unit->setScaleY(operate(operation, scale.y, unit->getScaleY()));
}
