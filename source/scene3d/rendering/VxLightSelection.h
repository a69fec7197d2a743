#pragma once

#include "engine/math/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a 3D sprite needs of one light of the scene when it picks the lights
// it is drawn with. A light entity fills one per light at draw time.
struct VxLightRecord {
    enum Kind {
        POINT = 0,
        DIRECTIONAL = 1,
        SPOT = 2,
    };

    int kind = POINT;
    std::uint32_t lightMask = 1;
    bool visible = true;
    engine::Vec3 position; // world space
    engine::Vec3 color;    // red, green, blue in 0 .. 1
    float intensity = 1.0f;
    engine::Vec3 worldDirection{0, 0, 1}; // world space
    float cutOffAngle = 45.0f;            // degrees, spot lights
    float range = 100.0f;                 // model units, point and spot lights
};

// The most lights one sprite is drawn with.
constexpr std::size_t kMaxSpriteLights = 7;

// The lights that light a sprite at the position with the light mask, at most
// seven, in the order the sprite uploads them: directional lights first, then
// the others nearest first; ties keep the order of the list. A light is
// skipped when it is hidden or shares no mask bit with the sprite; a point or
// spot light also when its range is 0 or less (it reaches nothing).
std::vector<const VxLightRecord*> selectLights(const std::vector<VxLightRecord>& lights,
                                               const engine::Vec3& spritePosition, std::uint32_t spriteLightMask);

// A light colour from a model's colour of 0 .. 255 components.
engine::Vec3 lightColorFromModel(int red, int green, int blue);
