#pragma once

#include "engine/math/Vec2.h"

// The gameplay values a power-up of type "kPowerupGameplay" puts in force
// while it lasts, already in the units of the 2D world's gameplay values
// (the power-up's attributes divided as that world expects them).
struct VxGameplayOverrides {
    engine::Vec2 moveSpeed;
    engine::Vec2 gravity;
    engine::Vec2 upForce;
    float upForceCounter = 0.0f;
    float upForceDuration = 0.0f;
    // Only when the power-up's "Ground Threshold" is not empty.
    bool overridesGroundThreshold = false;
    float groundThreshold = 0.0f;
    bool upForceFromGround = false;
    float rightLeanForce = 0.0f;
    float leftLeanForce = 0.0f;
    float gameSpeedMin = 0.0f;
    float gameSpeedMax = 0.0f;
    float gameSpeedIncrease = 0.0f;
    float friction = 0.0f;
    float simulationTimeScale = 0.0f;
    float velocityScale = 0.0f;
    float rotationScale = 0.0f;
    engine::Vec2 bounceForce;
    float restitution = 0.0f;
    float scoreMultiplier = 0.0f;
    engine::Vec2 characterFriction;
    float platformFriction = 0.0f;
    float gameplayAngleDirection = 0.0f;
    bool fixedRotation = false;
};
