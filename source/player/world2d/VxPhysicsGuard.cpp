/*
 * Filters numbers on their way into Box2D. The wrapper calls test their pointers and numbers
 * first, then either forward the call or return false with the world, body or joint untouched;
 * createBody alone repairs its input instead. Game data takes another path: fromData hands back a
 * substitute and leaves the model alone, while mendAttributes writes the substitute into the
 * model. Both report through logMended, whose record of what has been logged is shared by all
 * callers.
 */
#include "player/world2d/VxPhysicsGuard.h"

#include "core/VxLog.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "engine/math/Vec2.h"

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <type_traits>
#include <utility>

namespace {

// The longest time step the world takes at once, in seconds.
constexpr float kLongestStep = 1.0f;

// Logs once per model and attribute.
void logMended(const VxModel& model, const char* attribute)
{
    // The set is never emptied, so a pair that was logged once stays silent for the life of the
    // process. The mutex guards it because both statics are shared by every calling thread.
    static std::mutex mutex;
    static std::set<std::pair<std::uint32_t, std::string>> logged;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The second member is false when the pair was already in the set. The inner block ends
        // before the log call, so the lock is not held while the line is written.
        if (!logged.emplace(model.id(), attribute).second) {
            return;
        }
    }
    log("[VxPhysicsGuard] %s %u \"%s\": \"%s\" is not a usable number; its default is used instead",
        model.className().c_str(), model.id(), model.name().c_str(), attribute);
}

} // namespace

bool VxPhysicsGuard::usable(float value)
{
    // The limit itself passes: 1.0e7 and -1.0e7 are usable, 2.0e7, infinity and NaN are not.
    return std::isfinite(value) && std::fabs(value) <= kLimit;
}

bool VxPhysicsGuard::usable(const b2Vec2& value)
{
    return usable(value.x) && usable(value.y);
}

float VxPhysicsGuard::fromData(float value, float fallback, const VxModel& model, const char* attribute, float scale)
{
    // Only the test uses the scaled value; the caller gets the value unscaled. With a scale of
    // 0.05, 1.0e8 is tested as 5.0e6 and passes, though it would fail with a scale of 1. The
    // fallback is returned untested, so it must be usable already.
    if (usable(value * scale)) {
        return value;
    }
    logMended(model, attribute);
    return fallback;
}

engine::Vec2 VxPhysicsGuard::fromData(const engine::Vec2& value, const engine::Vec2& fallback, const VxModel& model,
                                      const char* attribute, float scale)
{
    // One bad component is enough to replace the whole point, so x and y never come from different
    // sources.
    if (usable(b2Vec2(value.x * scale, value.y * scale))) {
        return value;
    }
    logMended(model, attribute);
    return fallback;
}

void VxPhysicsGuard::mendAttributes(VxModel& model, std::initializer_list<const char*> attributes)
{
    // Stays null until the first unusable attribute turns up, so a model with good data costs no
    // extra model. One default model then serves the rest of the list.
    std::shared_ptr<VxModel> defaults;
    // The attribute of that name and class in a new model of the model's class.
    const auto defaultOf = [&](const char* name, auto* kind) {
        if (!defaults) {
            defaults = VxModelController::getInstance()->createModelOfClass(model.className());
        }
        // The second parameter only carries the attribute type for the template; its value is not
        // read.
        return defaults ? boundAttribute<std::remove_pointer_t<decltype(kind)>>(*defaults, name) : nullptr;
    };
    for (const char* name : attributes) {
        VxBaseAttribute* attribute = model.attribute(name);
        if (attribute == nullptr) {
            continue;
        }
        // The type hash has to match before the static_cast, which checks nothing itself.
        if (attribute->typeHash() == VxAttributeFloat::staticTypeHash()) {
            auto* number = static_cast<VxAttributeFloat*>(attribute);
            if (usable(number->value())) {
                continue;
            }
            const VxAttributeFloat* fallback = defaultOf(name, number);
            number->setValue(fallback != nullptr ? fallback->value() : 0.0f, true);
        } else if (attribute->typeHash() == VxAttributePoint::staticTypeHash()) {
            auto* point = static_cast<VxAttributePoint*>(attribute);
            // The point is tested as stored, without a scale, unlike in fromData.
            if (usable(b2Vec2(point->value().x, point->value().y))) {
                continue;
            }
            const VxAttributePoint* fallback = defaultOf(name, point);
            point->setValue(fallback != nullptr ? fallback->value() : engine::Vec2::ZERO, true);
        } else {
            // Skips the log line below, which is meant for replaced values only.
            continue;
        }
        logMended(model, name);
    }
}

// Repairs the definition in place, so the caller sees the mended values after the call.
b2Body* VxPhysicsGuard::createBody(b2World* world, b2BodyDef& definition)
{
    if (world == nullptr) {
        return nullptr;
    }
    if (!usable(definition.position)) {
        definition.position.SetZero();
    }
    if (!usable(definition.angle)) {
        definition.angle = 0.0f;
    }
    if (!usable(definition.linearVelocity)) {
        definition.linearVelocity.SetZero();
    }
    if (!usable(definition.angularVelocity)) {
        definition.angularVelocity = 0.0f;
    }
    // A negative damping is refused as well: -0.5 becomes 0. NaN is caught by the first test,
    // since comparing it with 0 is false.
    if (!usable(definition.linearDamping) || definition.linearDamping < 0.0f) {
        definition.linearDamping = 0.0f;
    }
    if (!usable(definition.angularDamping) || definition.angularDamping < 0.0f) {
        definition.angularDamping = 0.0f;
    }
    // Falls back to 1, ordinary gravity; 0 would leave the body floating.
    if (!usable(definition.gravityScale)) {
        definition.gravityScale = 1.0f;
    }
    return world->CreateBody(&definition);
}

bool VxPhysicsGuard::setTransform(b2Body* body, const b2Vec2& position, float angle)
{
    // All tests come before the call, so on false the body keeps its previous position and angle.
    if (body == nullptr || !usable(position) || !usable(angle)) {
        return false;
    }
    body->SetTransform(position, angle);
    return true;
}

bool VxPhysicsGuard::setLinearVelocity(b2Body* body, const b2Vec2& velocity)
{
    if (body == nullptr || !usable(velocity)) {
        return false;
    }
    body->SetLinearVelocity(velocity);
    return true;
}

bool VxPhysicsGuard::setAngularVelocity(b2Body* body, float omega)
{
    if (body == nullptr || !usable(omega)) {
        return false;
    }
    body->SetAngularVelocity(omega);
    return true;
}

bool VxPhysicsGuard::setGravity(b2World* world, const b2Vec2& gravity)
{
    if (world == nullptr || !usable(gravity)) {
        return false;
    }
    world->SetGravity(gravity);
    return true;
}

bool VxPhysicsGuard::setTarget(b2MouseJoint* joint, const b2Vec2& target)
{
    if (joint == nullptr || !usable(target)) {
        return false;
    }
    joint->SetTarget(target);
    return true;
}

bool VxPhysicsGuard::setMotorSpeed(b2RevoluteJoint* joint, float speed)
{
    if (joint == nullptr || !usable(speed)) {
        return false;
    }
    joint->SetMotorSpeed(speed);
    return true;
}

bool VxPhysicsGuard::rayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to)
{
    // Box2D asserts that a ray has a length. When this returns false the callback has not been
    // called, which differs from a ray that ran and hit nothing.
    if (world == nullptr || !usable(from) || !usable(to) || !((to - from).LengthSquared() > 0.0f)) {
        return false;
    }
    world->RayCast(callback, from, to);
    return true;
}

bool VxPhysicsGuard::step(b2World* world, float timeStep, int velocityIterations, int positionIterations)
{
    // Both ends of the range pass: 0 and 1.0 are stepped, 1.5 is refused whole rather than
    // shortened.
    if (world == nullptr || !std::isfinite(timeStep) || timeStep < 0.0f || timeStep > kLongestStep) {
        return false;
    }
    world->Step(timeStep, velocityIterations, positionIterations);
    return true;
}
