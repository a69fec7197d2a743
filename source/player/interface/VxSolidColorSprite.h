#pragma once

#include "engine/math/Size.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// A sprite of the given size filled with one colour: a 1 × 1 RGBA texture
// holding the colour's four bytes, stretched over the whole size.
// Autoreleased; null when the sprite cannot be made. Needs the current
// OpenGL context for its texture.
engine::Sprite* createSolidColorSprite(const engine::Size& size, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a);
