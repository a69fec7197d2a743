#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxModelPolygon.h"

#include <memory>
#include <string>

// A circular collision shape: point 0 is the centre, point 1 a point on the
// rim. Its own operations never give it more than two points.
class VxModelCircle : public VxModelPolygon {
    VX_DECLARE_MODEL_IDENTITY(VxModelCircle)

public:
    explicit VxModelCircle(const std::string& name) : VxModelPolygon(name) {}

    // Appends only while there are fewer than two points.
    void addPoint(const engine::Vec2& point, bool silent) override;
    // Ignores index and point: an empty circle becomes the default circle,
    // radius 30 around the origin.
    void insertPoint(int index, const engine::Vec2& point, bool silent) override;
    // Removes every point.
    void removePoint(int index, bool silent) override;
    // As the polygon; moving the centre moves the rim point with it.
    void setPoint(int index, const engine::Vec2& point, bool silent) override;
    bool isConvex() const override { return true; }
    // A circle of radius (width + height) / 5 (30 for an empty size).
    void setBox(const engine::Size& size, const engine::Vec2& offset, bool silent) override;

    engine::Vec2 center() const { return pointAt(0); }
    // From the centre to the rim point ((0, 0) when missing); 0 without points.
    float radius() const;
    // Appends the centre -offset and the rim point radius to its right.
    void setCircle(float radius, const engine::Vec2& offset, bool silent);
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelCircle();
