#pragma once

#include "engine/base/Color4F.h"
#include "engine/math/Vec2.h"

namespace engine {

// Immediate drawing for custom render commands: shapes are drawn at once,
// through the director's current projection and model-view matrices (the
// camera's projection and, inside a custom command, the identity unless the
// command loads a matrix itself), in straight-alpha colours. Main thread,
// inside the renderer's execution only.
namespace DrawPrimitives {

// The colour of the outlines drawn next (0..1; white at first).
void setDrawColor4F(float r, float g, float b, float a);
// The outline of the axis-aligned rectangle between two corners, in the draw colour.
void drawRect(const Vec2& origin, const Vec2& destination);
// The filled rectangle between two corners.
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);

} // namespace DrawPrimitives

} // namespace engine
