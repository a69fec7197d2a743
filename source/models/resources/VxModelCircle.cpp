/*
 * Keeps a circle in the polygon's point list by overriding the point operations so that centre and
 * rim stay a pair. Edits run silently through the base and end in one notice.
 */
#include "models/resources/VxModelCircle.h"

VX_DEFINE_MODEL_CLASS(VxModelCircle, VxModelPolygon)

std::shared_ptr<VxModel> createVxModelCircle()
{
    return adoptModel(new VxModelCircle(""));
}

void VxModelCircle::addPoint(const engine::Vec2& point, bool silent)
{
    if (pointCount() < 2) {
        VxModelPolygon::addPoint(point, silent);
    }
}

void VxModelCircle::insertPoint(int, const engine::Vec2&, bool silent)
{
    if (isEmpty()) {
        setCircle(30.0f, engine::Vec2(), silent);
    }
}

void VxModelCircle::removePoint(int, bool silent)
{
    // One point alone gives no circle, so both go, whatever the index.
    clearPoints(silent);
}

void VxModelCircle::setPoint(int index, const engine::Vec2& point, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pointCount()) {
        return;
    }
    // Taken before the centre is overwritten: centre (0, 0) to (10, 5) moves rim (30, 0) to (40,
    // 5), keeping radius 30.
    engine::Vec2 shift = point - pointAt(index);
    VxModelPolygon::setPoint(index, point, true);
    if (index == 0 && pointCount() > 1) {
        VxModelPolygon::setPoint(1, pointAt(1) + shift, true);
    }
    if (!silent) {
        notifyChanged();
    }
}

void VxModelCircle::setBox(const engine::Size& size, const engine::Vec2& offset, bool silent)
{
    float radius = 30.0f;
    if (size.width > 0.0f || size.height > 0.0f) {
        // 100 x 50 gives radius 30.
        radius = (size.width + size.height) / 5.0f;
    }
    setCircle(radius, offset, silent);
}

float VxModelCircle::radius() const
{
    if (isEmpty()) {
        return 0.0f;
    }
    return pointAt(0).distance(pointAt(1));
}

void VxModelCircle::setCircle(float radius, const engine::Vec2& offset, bool silent)
{
    // On a full circle both appends are dropped, so clear the points first to replace it.
    addPoint(engine::Vec2(-offset.x, -offset.y), true);
    addPoint(engine::Vec2(radius - offset.x, -offset.y), true);
    if (!silent) {
        notifyChanged();
    }
}
