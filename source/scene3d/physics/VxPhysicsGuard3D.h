#pragma once

#include "engine/math/Vec3.h"

#include <LinearMath/btVector3.h>

#include <cstddef>

class VxModel;

// The one gate between a 3D scene and Bullet for numbers: Bullet checks its
// input only by assertions and computes on with whatever it is given, so a
// value that is not finite or lies beyond what a game can mean never reaches
// it. The bounds, in the physics units (metres, seconds, kilograms):
//   kLength        1e6 m: positions, shape sizes and offsets, ray ends (a
//                  world a thousand kilometres wide; a float still tells
//                  apart points 6 cm apart there);
//   kSpeed         1e6 m/s and rad/s: linear and angular velocities;
//   kAcceleration  1e4 m/s^2 (about 1000 g): gravity, the world's and a
//                  body's;
//   kMass          1e6 kg: a body's mass (a thousand tonnes; larger ratios
//                  between touching bodies leave the solver without effect);
//   kFactor        1e6: scales, linear and angular factors, friction and
//                  restitution;
//   kAngle         1e6 degrees: Euler angles (a float keeps a tenth of a
//                  degree there);
//   kImpulse       1e12 N s: a joint motor's impulse (the most mass at the
//                  most speed);
//   time warp      0.1 to 10, the attribute's own range (so one step spans
//                  at most 1/6 s), sub-steps 0 to kMaxSubSteps.
// Values read from game data are mended where they are read: the
// attribute's default takes their place and one line names the model and
// the attribute ("[VxPhysicsGuard3D] <class> <id> "<name>": "<attribute>"
// is not a usable number; its default is used instead"), once per model and
// attribute. Script calls are refused by their own classes (the old value
// stays) with usable(); logRefused gives their line where a setter names no
// line of its own.
class VxPhysicsGuard3D {
public:
    static constexpr float kLength = 1.0e6f;
    static constexpr float kSpeed = 1.0e6f;
    static constexpr float kAcceleration = 1.0e4f;
    static constexpr float kMass = 1.0e6f;
    static constexpr float kFactor = 1.0e6f;
    static constexpr float kAngle = 1.0e6f;
    static constexpr float kImpulse = 1.0e12f;
    static constexpr float kMinTimeWarp = 0.1f;
    static constexpr float kMaxTimeWarp = 10.0f;
    static constexpr int kMaxSubSteps = 20;
    // A convex hull tests every point at each support query, several per
    // contact: more points than this are simplified to the hull's outline
    // (at most a few dozen points).
    static constexpr std::size_t kMaxHullPoints = 4096;
    // A triangle mesh on a moving body is tested triangle by triangle
    // against every body it meets: more points than this (10,000 triangles)
    // make it the convex hull of its points instead.
    static constexpr std::size_t kMaxMovingMeshPoints = 30000;

    static bool usable(float value, float bound);
    static bool usable(const btVector3& value, float bound);
    static bool usable(const engine::Vec3& value, float bound);
    // A time warp within its range.
    static bool usableTimeWarp(float value);

    // The value of a model's attribute, or `fallback` when it is not usable
    // (with one line per model and attribute).
    static float fromData(float value, float fallback, float bound, const VxModel& model, const char* attribute);
    static engine::Vec3 fromData(const engine::Vec3& value, const engine::Vec3& fallback, float bound,
                                 const VxModel& model, const char* attribute);
    // The line of a mended attribute, once per model and attribute.
    static void logMended(const VxModel& model, const char* attribute);
    // The line of a value a script gave that the physics cannot take (the
    // old value stays), once per model and call ("[VxPhysicsGuard3D] <class>
    // <id> "<name>": <call> refused: a number that is not finite or beyond
    // the physics bounds").
    static void logRefused(const VxModel& model, const char* call);
};
