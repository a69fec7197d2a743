#pragma once

#include "engine/math/Vec2.h"

#include <box2d/b2_math.h>

#include <initializer_list>
#include <string>

class b2Body;
class b2MouseJoint;
class b2RevoluteJoint;
class b2RayCastCallback;
class b2World;
struct b2BodyDef;
class VxModel;

// The one gate between a 2D world and Box2D: every number a world hands to
// the physics (body definitions, positions, velocities, gravity, ray ends,
// time steps) passes here. Box2D checks its input only by assertions, so a
// value that is not finite or lies beyond what it computes with (more than
// kLimit in metres, radians or metres per second) never reaches it: a call
// carrying one is skipped for that frame. Values read from game data are
// mended where they are read, with `fromData`: the attribute's default takes
// their place and one line names the model and the attribute.
class VxPhysicsGuard {
public:
    static constexpr float kLimit = 1.0e7f;

    static bool usable(float value);
    static bool usable(const b2Vec2& value);

    // The value of a model's attribute, or `fallback` (when the value is not
    // usable, with one log line per model and attribute). `scale` turns the
    // value into physics units for the test (pixels to metres: 0.05).
    static float fromData(float value, float fallback, const VxModel& model, const char* attribute, float scale = 1.0f);
    static engine::Vec2 fromData(const engine::Vec2& value, const engine::Vec2& fallback, const VxModel& model,
                                 const char* attribute, float scale = 1.0f);
    // Mends game data where it is kept: each of the model's number and
    // point attributes of those names whose value is not usable takes the
    // attribute's default (its value in a new model of the class), with the
    // same line. Names the model lacks, and attributes of other kinds, are
    // left alone.
    static void mendAttributes(VxModel& model, std::initializer_list<const char*> attributes);

    // Box2D's calls; each does nothing and returns false (or null) when a
    // number is not usable. A body definition's unusable position, angle or
    // velocities become 0 instead.
    static b2Body* createBody(b2World* world, b2BodyDef& definition);
    static bool setTransform(b2Body* body, const b2Vec2& position, float angle);
    static bool setLinearVelocity(b2Body* body, const b2Vec2& velocity);
    static bool setAngularVelocity(b2Body* body, float omega);
    static bool setGravity(b2World* world, const b2Vec2& gravity);
    static bool setTarget(b2MouseJoint* joint, const b2Vec2& target);
    static bool setMotorSpeed(b2RevoluteJoint* joint, float speed);
    // A ray of no length is skipped too.
    static bool rayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to);
    // A time step that is not finite, negative or above a second is skipped.
    static bool step(b2World* world, float timeStep, int velocityIterations, int positionIterations);
};
