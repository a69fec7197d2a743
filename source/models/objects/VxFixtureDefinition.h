#pragma once

#include <box2d/b2_fixture.h>

#include <memory>

class b2Shape;
struct b2Vec2;

// A Box2D fixture definition together with the shape it points to, which
// lives as long as this object. Box2D copies the shape when the fixture is
// made (b2Body::CreateFixture(&definition.def())), so the definition may go
// once the fixture exists. Starts with Box2D's defaults: no shape, friction
// 0.2, restitution 0, density 0, no sensor, category 0x0001, mask 0xFFFF,
// group 0.
class VxFixtureDefinition {
public:
    VxFixtureDefinition() = default;
    VxFixtureDefinition(VxFixtureDefinition&&) noexcept = default;
    VxFixtureDefinition& operator=(VxFixtureDefinition&&) noexcept = default;

    b2FixtureDef& def() { return m_def; }
    const b2FixtureDef& def() const { return m_def; }
    const b2Shape* shape() const { return m_shape.get(); }
    bool hasShape() const { return m_shape != nullptr; }
    // Takes the shape and points the definition at it (null: no shape).
    void setShape(std::unique_ptr<b2Shape> shape);

    // Whether b2PolygonShape::Set takes these points without giving up: 3 to
    // 8 finite points that, once Box2D has welded the ones closer than half
    // its linear slop, wrap into a convex hull of at least 3 corners with an
    // area clearly above Box2D's own lower limit. Box2D stops the process on
    // anything else, so no polygon may reach it without passing this test.
    // It also gives Box2D a usable body mass (hasUsableMass).
    static bool isUsablePolygon(const b2Vec2* points, int count);
    // Whether the shape, with density 1 on a body of its own, has a finite,
    // positive mass and a finite centre, and a rotational inertia about that
    // centre that is positive and not lost to rounding. A small shape far
    // from its body's origin fails: Box2D stops the process in
    // b2Body::ResetMassData once such a fixture has a density.
    static bool hasUsableMass(const b2Shape& shape);

private:
    b2FixtureDef m_def;
    std::unique_ptr<b2Shape> m_shape;
};
