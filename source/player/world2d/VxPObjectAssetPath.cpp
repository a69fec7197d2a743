/*
 * Carries other objects along a chain of points by changing the velocity of their bodies. Each
 * update with a game field first looks through the field's children for objects to catch, then
 * steers each passenger toward its target and picks the next target on arrival. Passengers are
 * plain pointers, so each one carries a removal callback that takes its entry out before the
 * pointer goes stale. Whatever catchObject changes on an object, releasePassenger has to give
 * back.
 */
#include "player/world2d/VxPObjectAssetPath.h"

#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectPath.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Turns game positions into physics positions: 200 pixels are 10 metres.
constexpr float kPixelsToMetres = 0.05f;
// How close a passenger must come to its target to have reached it.
constexpr float kArrivalDistance = 20.0f;

// Text that matches neither name means a single run.
std::int32_t playModeOf(const std::string& text)
{
    if (text == "kPlayModeLoop")
        return VxPObjectAssetPath::kPlayModeLoop;
    if (text == "kPlayModePingPong")
        return VxPObjectAssetPath::kPlayModePingPong;
    return VxPObjectAssetPath::kPlayModeSingle;
}

// Text that matches neither name means that each kind of object is affected.
std::int32_t affectsOf(const std::string& text)
{
    if (text == "kCharacter")
        return VxPObjectAssetPath::kAffectsCharacter;
    if (text == "kAssets")
        return VxPObjectAssetPath::kAffectsAssets;
    return VxPObjectAssetPath::kAffectsAll;
}

// The unit vector, or the vector itself when it is too short to have a
// direction.
engine::Vec2 normalised(const engine::Vec2& v)
{
    const float length = v.length();
    if (length < FLT_EPSILON)
        return v;
    return engine::Vec2(v.x / length, v.y / length);
}

} // namespace

VxPObjectAssetPath::VxPObjectAssetPath(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeLogic);
    if (const auto path = pathModel()) {
        // A speed no body can take makes every pull one the physics skips:
        // the passengers would hang where they were caught, without gravity.
        VxPhysicsGuard::mendAttributes(*path, {"Speed"});
        m_playMode = playModeOf(path->playMode());
        m_affects = affectsOf(path->affectedAsset());
        m_objectAssetId = path->objectAssetId();
    }
}

VxPObjectAssetPath::~VxPObjectAssetPath()
{
    for (const Passenger& passenger : m_passengers)
        passenger.object->removeCallback(this);
    m_passengers.clear();
}

VxPObjectAsset* VxPObjectAssetPath::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetPath(model);
}

std::shared_ptr<VxModelObjectPath> VxPObjectAssetPath::pathModel() const
{
    return modelKindCast<VxModelObjectPath>(getModel());
}

void VxPObjectAssetPath::cleanup()
{
    // Done before the base cleanup, while the passengers can still get their movement and gravity
    // back.
    releaseAllPassengers();
    VxPObjectAsset::cleanup();
}

void VxPObjectAssetPath::setState(std::int32_t state)
{
    VxPObjectAsset::setState(state);
    if (state == kStateDying)
        releaseAllPassengers();
}

// The points are relative to the path's position. At (100, 100) with one point (50, 0), the base
// square runs from (80, 80) to (120, 120) and the point's box from (155, 105) to (165, 115), so
// the result runs from (80, 80) to (165, 120).
engine::Rect VxPObjectAssetPath::boundingRect() const
{
    const engine::Vec2 position = getPosition();
    engine::Rect rect(position.x - 20.0f, position.y - 20.0f, 40.0f, 40.0f);
    if (const auto path = pathModel()) {
        for (const engine::Vec2& point : path->points()) {
            const engine::Vec2 corner = point + position + engine::Vec2(5.0f, 5.0f);
            rect.merge(engine::Rect(corner.x, corner.y, 10.0f, 10.0f));
        }
    }
    return rect;
}

// Index -1 gives the path's own position, and movePassengers relies on that when a passenger
// travels back past point 0.
engine::Vec2 VxPObjectAssetPath::pointPosition(std::int32_t index) const
{
    const auto path = pathModel();
    // Compared unsigned: a negative index counts as past the end.
    if (path && static_cast<std::uint32_t>(index) < path->points().size())
        return getPosition() + path->points()[static_cast<std::size_t>(index)];
    return getPosition();
}

bool VxPObjectAssetPath::isEligible(const VxPObjectAsset& object) const
{
    const std::int32_t bits = object.objectType();
    switch (m_affects) {
    case kAffectsAll:
        return true;
    case kAffectsCharacter:
        return (bits & kTypeCharacter) != 0;
    case kAffectsAssets: {
        if ((bits & kTypeUnit) == 0)
            return false;
        // A negative id accepts any unit. It has to be tested before the cast below, which would
        // turn it into a large number.
        if (m_objectAssetId < 0)
            return true;
        const auto objectModel = modelKindCast<VxModelObjectAsset>(object.getModel());
        const auto asset = objectModel ? objectModel->asset() : nullptr;
        return asset && asset->id() == static_cast<std::uint32_t>(m_objectAssetId);
    }
    default:
        return false;
    }
}

void VxPObjectAssetPath::catchObject(VxPObjectAsset* object)
{
    // The on-path bit lives on the object and not in this path's list, so two paths cannot carry
    // the same object at once.
    if (!object || (object->objectType() & kTypeOnPath) != 0)
        return;
    b2Body* body = object->getBody();
    if (!body)
        return;
    body->SetGravityScale(0.0f);
    object->addCallback(kCallbackRemoval, this,
                        [this](VxPObjectAsset* self, VxPObjectAsset*) { onPassengerRemoved(self); });
    object->setObjectType(object->objectType() | kTypeOnPath);
    object->setMovable(false);
    // The first target is the path's own position; index 0 is the point that follows it.
    m_passengers.push_back(Passenger{object, 0, getPosition(), 1});
}

// Only the entry goes. The object is being removed, so its bits, movement and gravity are not
// restored.
void VxPObjectAssetPath::onPassengerRemoved(VxPObjectAsset* object)
{
    const auto entry = std::find_if(m_passengers.begin(), m_passengers.end(),
                                    [object](const Passenger& passenger) { return passenger.object == object; });
    if (entry != m_passengers.end())
        m_passengers.erase(entry);
}

void VxPObjectAssetPath::update(float)
{
    if (!gameField())
        return;
    catchObjects();
    movePassengers();
}

void VxPObjectAssetPath::catchObjects()
{
    const auto path = pathModel();
    if (!path)
        return;
    const float radius = path->searchRadius();
    const engine::Vec2 position = getPosition();
    // Catching changes no child list, but walk a copy all the same.
    const std::vector<engine::Node*> children = gameField()->getChildren();
    for (engine::Node* child : children) {
        auto* object = dynamic_cast<VxPObjectAsset*>(child);
        if (!object || object == this || !isEligible(*object))
            continue;
        if (object->state() == kStateDying || object->state() == kStateRemoved)
            continue;
        // An object exactly at the radius is caught.
        if (position.distance(object->getPosition()) <= radius)
            catchObject(object);
    }
}

void VxPObjectAssetPath::movePassengers()
{
    const auto path = pathModel();
    if (!path)
        return;
    const float radius = path->searchRadius();
    // A percentage: 100 replaces the old velocity entirely, 25 keeps three quarters of it and adds
    // a quarter of the full pull.
    const float force = path->attractionForce() / 100.0f;
    const float speed = path->speed();
    const bool turn = path->imageDirection();
    const bool flip = path->imageTransition() == "kFlip";
    const bool keepVelocity = path->keepVelocity();
    const std::size_t pointCount = path->points().size();

    // Collected first and released after the loop, because releasePassenger erases from the vector
    // the loop is walking.
    std::vector<VxPObjectAsset*> released;
    const auto markForRelease = [&released](VxPObjectAsset* object) {
        if (std::find(released.begin(), released.end(), object) == released.end())
            released.push_back(object);
    };
    for (Passenger& passenger : m_passengers) {
        VxPObjectAsset* object = passenger.object;
        // A dying passenger is no longer steered but keeps its entry.
        if (object->state() == kStateDying)
            continue;
        b2Body* body = object->getBody();
        if (!body)
            continue;

        const engine::Vec2 position = object->getPosition();
        // With speed 4 and force 0.5, a target straight to the right gives a pull of (2, 0). A
        // body moving at (0, 6) then gets (2, 3).
        const engine::Vec2 pull = normalised(passenger.target - position) * (speed * force);
        const b2Vec2 velocity = body->GetLinearVelocity();
        // A static body ignores the change; a non-zero one wakes the body.
        VxPhysicsGuard::setLinearVelocity(
            body, b2Vec2(velocity.x * (1.0f - force) + pull.x, velocity.y * (1.0f - force) + pull.y));

        if (turn) {
            const float angle = body->GetAngle();
            // The direction the body faces now. On the way back with flipping on, the picture is
            // mirrored, so its front points the other way.
            engine::Vec2 facing(std::cos(angle), std::sin(angle));
            if (passenger.direction < 0 && flip)
                facing = -facing;
            // The turning speed grows with the signed angle left between facing and pull: a
            // quarter turn, about 1.57 radians, gives about 15.7 radians per second, and the speed
            // drops to zero as the two line up.
            VxPhysicsGuard::setAngularVelocity(body, 10.0f * facing.getAngle(pull));
        }

        const float distance = passenger.target.distance(position);
        // The extra tenth is slack against dropping an object at the edge: caught within 100, it
        // is let go beyond 110. This test ends with the path's first arrival.
        if (distance > radius * 1.1f && m_approaching) {
            // Escaped before reaching its first target.
            markForRelease(object);
        }
        if (distance >= kArrivalDistance)
            continue;

        m_approaching = false;
        // Going forward, targetIndex is one ahead of the current target. With three points the
        // passenger heads for point 2 while the index is 3, so arriving there meets the end test.
        const bool atEnd = passenger.direction >= 1 && passenger.targetIndex >= 1 &&
                           static_cast<std::size_t>(passenger.targetIndex) >= pointCount;
        // Going back, the index is lowered before the target is taken. Index -1 means that the
        // passenger was heading for the path's own position, so it has now arrived at the start.
        const bool atStart = passenger.direction < 0 && passenger.targetIndex < 0;
        if (atEnd || atStart) {
            switch (m_playMode) {
            // The body jumps to the path's position and keeps its angle and velocity; the next
            // target is point 0.
            case kPlayModeLoop: {
                passenger.targetIndex = 0;
                passenger.target = pointPosition(0);
                const engine::Vec2 start = getPosition() * kPixelsToMetres;
                VxPhysicsGuard::setTransform(body, b2Vec2(start.x, start.y), body->GetAngle());
                break;
            }
            case kPlayModePingPong:
                // Index and target stay as they are. After turning at the last of three points the
                // index goes from 3 to 2, which aims at point 2 once more, and then on to points 1
                // and 0.
                passenger.direction = -passenger.direction;
                if (turn && flip)
                    object->setScaleX(-object->getScaleX());
                break;
            // Single run: the velocity set earlier in this pass is cleared unless the path lets
            // the passenger keep it.
            default:
                if (!keepVelocity)
                    VxPhysicsGuard::setLinearVelocity(body, b2Vec2(0.0f, 0.0f));
                markForRelease(object);
                break;
            }
        } else if (passenger.direction >= 1) {
            passenger.target = pointPosition(passenger.targetIndex);
            passenger.targetIndex += 1;
        } else {
            passenger.targetIndex -= 1;
            passenger.target = pointPosition(passenger.targetIndex);
        }
    }
    for (VxPObjectAsset* object : released)
        releasePassenger(object);
}

// Undoes catchObject. The gravity scale becomes 1 whatever it was before the catch.
void VxPObjectAssetPath::releasePassenger(VxPObjectAsset* object)
{
    const auto entry = std::find_if(m_passengers.begin(), m_passengers.end(),
                                    [object](const Passenger& passenger) { return passenger.object == object; });
    if (entry != m_passengers.end())
        m_passengers.erase(entry);
    object->setObjectType(object->objectType() & ~kTypeOnPath);
    object->setMovable(true);
    if (b2Body* body = object->getBody())
        body->SetGravityScale(1.0f);
    object->removeCallback(this);
}

void VxPObjectAssetPath::releaseAllPassengers()
{
    // Ends because releasePassenger erases the front entry each time.
    while (!m_passengers.empty())
        releasePassenger(m_passengers.front().object);
}
