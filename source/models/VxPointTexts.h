#pragma once

#include "engine/math/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class __Array;
} // namespace engine

// Point lists in the dictionary form: an array of point texts "{x,y}".

// A point as "{x,y}", each coordinate with that many decimals ("C" numbers).
std::string pointText(const engine::Vec2& point, int decimals);
// A new autoreleased array with the text of each point, in order.
engine::__Array* pointTextArray(const std::vector<engine::Vec2>& points, int decimals);
// Appends the point of every element of the array, in order; an element
// that is no "{x,y}" text (or has a coordinate that is no finite float) is
// skipped. A null array adds nothing.
void appendPointTexts(const engine::__Array* array, std::vector<engine::Vec2>& points);
