#pragma once

#include "engine/math/Vec2.h"

// The foot of the perpendicular from p onto the line through a and b. A
// vertical line (a.x == b.x) gives a finite point too.
engine::Vec2 projectPointOnLine(engine::Vec2 a, const engine::Vec2& b, const engine::Vec2& p);
