#include "models/objects/VxFixtureDefinition.h"

#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_settings.h>
#include <box2d/b2_shape.h>

#include <cmath>

namespace {

// Box2D refuses a hull whose area is not above FLT_EPSILON; asking for the
// square of its linear slop (a fraction of a pixel at 20 pixels per metre)
// keeps well clear of that limit and of rounding differences between its
// two area sums.
constexpr float kMinimumArea = b2_linearSlop * b2_linearSlop;
// The share of a shape's rotational inertia (about its body's origin) that
// must remain about its own centre: below it, what remains is rounding.
constexpr float kInertiaPrecision = 64.0f * b2_epsilon;
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

// Box2D's welding: a point closer than the weld distance to a point already
// kept is dropped.
int weld(const b2Vec2* points, int count, b2Vec2* out)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < kept; ++j) {
            if (b2DistanceSquared(points[i], out[j]) < kWeldDistanceSquared) {
                unique = false;
                break;
            }
        }
        if (unique) {
            out[kept++] = points[i];
        }
    }
    return kept;
}

// The gift wrapping Box2D performs, step for step, so that the hull found
// here is the one it will find. Returns the hull's size, or 0 when the walk
// does not close within n corners (Box2D would run past its vertex limit).
int wrap(const b2Vec2* points, int n, b2Vec2* hull)
{
    int start = 0;
    for (int i = 1; i < n; ++i) {
        float x = points[i].x;
        if (x > points[start].x || (x == points[start].x && points[i].y < points[start].y)) {
            start = i;
        }
    }
    int indices[b2_maxPolygonVertices];
    int m = 0;
    int current = start;
    for (;;) {
        if (m >= n) {
            return 0;
        }
        indices[m] = current;
        int next = 0;
        for (int j = 1; j < n; ++j) {
            if (next == current) {
                next = j;
                continue;
            }
            b2Vec2 r = points[next] - points[indices[m]];
            b2Vec2 v = points[j] - points[indices[m]];
            float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) {
                next = j;
            }
        }
        ++m;
        current = next;
        if (next == start) {
            break;
        }
    }
    for (int i = 0; i < m; ++i) {
        hull[i] = points[indices[i]];
    }
    return m;
}

// The signed area (positive counter-clockwise), summed as a fan around the
// first corner as Box2D sums it.
float fanArea(const b2Vec2* hull, int m)
{
    float area = 0.0f;
    for (int i = 1; i + 1 < m; ++i) {
        area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
    }
    return area;
}

} // namespace

void VxFixtureDefinition::setShape(std::unique_ptr<b2Shape> shape)
{
    m_shape = std::move(shape);
    m_def.shape = m_shape.get();
}

bool VxFixtureDefinition::isUsablePolygon(const b2Vec2* points, int count)
{
    if (!points || count < 3 || count > b2_maxPolygonVertices) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return false;
        }
    }
    b2Vec2 welded[b2_maxPolygonVertices];
    int n = weld(points, count, welded);
    if (n < 3) {
        return false;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int m = wrap(welded, n, hull);
    if (m < 3) {
        return false;
    }
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = hull[(i + 1) % m] - hull[i];
        if (edge.LengthSquared() <= b2_epsilon * b2_epsilon) {
            return false;
        }
    }
    float area = fanArea(hull, m);
    if (!std::isfinite(area) || area <= kMinimumArea) {
        return false;
    }
    b2PolygonShape shape;
    shape.Set(points, count);
    return hasUsableMass(shape);
}

bool VxFixtureDefinition::hasUsableMass(const b2Shape& shape)
{
    b2MassData mass;
    shape.ComputeMass(&mass, 1.0f);
    if (!std::isfinite(mass.mass) || mass.mass <= 0.0f || !std::isfinite(mass.center.x) ||
        !std::isfinite(mass.center.y) || !std::isfinite(mass.I)) {
        return false;
    }
    // What the body keeps once it moves the inertia to the centre, computed
    // as Box2D does; a few dozen rounding steps of the whole must remain.
    const float centred = mass.I - mass.mass * b2Dot(mass.center, mass.center);
    return std::isfinite(centred) && centred > kInertiaPrecision * mass.I;
}
