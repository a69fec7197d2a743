#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "models/objects/VxFixtureDefinition.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A collision shape: a polygon given by its corners in the editor's pixels,
// relative to the owner's origin, and a one-way collision vector (a vector
// of non-zero length makes the shape a one-way platform facing along it).
// The 2D world turns it into a Box2D fixture through createFixtureDef.
class VxModelPolygon : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelPolygon)

public:
    explicit VxModelPolygon(const std::string& name) : VxModel(name) {}

    // The base keys, "points" and "oneWayCollisionVector".
    void collectKeys() override;
    // The base record, then "points" as [x, y] pairs and the vector as [x, y].
    void packAttributes(VxPackContext& context) override;
    // The base record, then "points" (an array of [x, y] pairs) and
    // "oneWayCollisionVector" when present; anything else throws
    // msgpack::type_error. Points from the ninth on are dropped.
    void unpackAttributes(const VxPackContext& context) override;
    // The base dictionary; then "points", when it is an array, replaces the
    // points with those of its "{x,y}" texts (other elements are skipped),
    // and a "{x,y}" text under "oneWayCollisionVector" sets the vector.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // The base dictionary, "points" (an array of "{%f,%f}" texts) and
    // "oneWayCollisionVector" ("{%f,%f}").
    engine::__Dictionary* toDictionary() const override;

    // The point operations notify a change unless silent. An index outside
    // the list (negative included) changes nothing unless stated.
    // Appends the point.
    virtual void addPoint(const engine::Vec2& point, bool silent);
    // Inserts before the index; at the count it appends without notice.
    virtual void insertPoint(int index, const engine::Vec2& point, bool silent);
    virtual void removePoint(int index, bool silent);
    virtual void setPoint(int index, const engine::Vec2& point, bool silent);
    // The turn test: every turn of the outline goes the same way (turns
    // smaller than one unit of cross product count as straight).
    virtual bool isConvex() const;
    // Appends the corners of a w x h box (120 x 80 unless both sides are
    // positive), each moved by -offset: (-w/2, -h/2), (w/2, -h/2),
    // (w/2, h/2), (-w/2, h/2).
    virtual void setBox(const engine::Size& size, const engine::Vec2& offset, bool silent);

    std::size_t pointCount() const { return m_points.size(); }
    // The point, or (0, 0) outside the list.
    engine::Vec2 pointAt(int index) const;
    bool isEmpty() const { return m_points.empty(); }
    const std::vector<engine::Vec2>& points() const { return m_points; }
    // Removes every point; nothing at all when there are none.
    void clearPoints(bool silent);
    engine::Vec2 oneWayCollisionVector() const { return m_oneWayCollisionVector; }
    // Writes the first min(count, capacity) points, each scaled per axis,
    // and returns how many it wrote.
    std::size_t scaledPoints(engine::Vec2* out, std::size_t capacity, float factorX, float factorY) const;

    // Whether two of the first min(n, 8) points lie closer than 0.05 (one
    // pixel, in metres).
    static bool hasNearDuplicates(const engine::Vec2* points, std::size_t n);
    // Whether createFixtureDef at that scale gives a shape.
    bool canCreateFixture(float scaleX, float scaleY) const;
    // A fixture definition for the shape drawn at that scale, in metres (20
    // pixels each, y pointing up). A polygon needs 3 to 8 corners, none
    // within a pixel of another, whose hull has an area; a circle needs a
    // centre; any further kind of polygon is a 64 x 64 pixel box. Otherwise,
    // or with values that are not finite, the definition has no shape.
    VxFixtureDefinition createFixtureDef(float scaleX, float scaleY) const;

private:
    std::vector<engine::Vec2> m_points;
    engine::Vec2 m_oneWayCollisionVector;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelPolygon();

// The collision square that some objects own instead of their asset's shape:
// a new polygon from createVxModelPolygon (not registered) given the box
// side x side around the origin, with one change notice.
std::shared_ptr<VxModelPolygon> createSquarePolygon(float side);
