#include "player/world2d/VxLineProjection.h"

#include <cmath>

engine::Vec2 projectPointOnLine(engine::Vec2 a, const engine::Vec2& b, const engine::Vec2& p)
{
    const float verticalX = a.x;
    // Keeps a vertical line from dividing by zero.
    a.x += 0.00001f;
    const float m = (b.y - a.y) / (b.x - a.x);
    const float k = a.y - m * a.x;
    const float squared = m * m + 1.0f;
    const engine::Vec2 foot((p.y * m + p.x - k * m) / squared, (m * m * p.y + p.x * m + k) / squared);
    if (std::isfinite(foot.x) && std::isfinite(foot.y)) {
        return foot;
    }
    // Far from the origin the nudge is lost in the float's precision and the
    // slope overflows: the line is vertical, its foot lies straight across.
    return engine::Vec2(verticalX, p.y);
}
