#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>

// The checkpoint record of a 2D world (the world screen's camera state): where
// the characters are put back ((0, 0): no checkpoint), the game-field position
// to restore, the laid distance of the checkpoint's level section and that
// section's model id (-1: none). A new record is a cleared one.
struct VxCameraState {
    engine::Vec2 characterPosition;
    engine::Vec2 cameraPosition;
    float distance = 0.0f;
    std::int32_t sectionId = -1;
};
