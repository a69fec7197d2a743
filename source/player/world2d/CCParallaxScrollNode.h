#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class __Array;
}

// Moves its children by a velocity, scaled per child by a ratio, and moves a
// child that has left the strip to its other end, so that a row of tiles
// seems endless. Each child has a record (CCParallaxScrollOffset), kept in
// the order the children were added.
class CCParallaxScrollNode : public engine::Layer {
public:
    // A new node, autoreleased; null when init fails.
    static CCParallaxScrollNode* create();
    ~CCParallaxScrollNode() override;

    // An empty record list, the window's size as range, anchor (0, 0) and
    // child rotation 0.
    bool init() override;

    // Adds the child with a record; the position names the child's
    // lower-left corner, while the child is centred on its anchor and takes
    // the node's child rotation.
    void addParallaxChild(engine::Node* child, int z, const engine::Vec2& ratio, const engine::Vec2& position,
                          const engine::Vec2& wrapDistance, const engine::Vec2& ownVelocity);
    // Adds the sprites of the array one after another from the start along
    // the direction, each followed by the gap; each wraps by the length of
    // the whole row. Stops at the first element that is not a node.
    void addTiledChildren(engine::__Array* sprites, int z, const engine::Vec2& ratio, const engine::Vec2& start,
                          const engine::Vec2& direction, const engine::Vec2& ownVelocity, const engine::Vec2& gap);
    // Moves every child by (velocity x 32 + its own velocity x 32) x dt,
    // times its ratio, then wraps the children that have left the range
    // (horizontally, then vertically).
    void scroll(const engine::Vec2& velocity, float dt);

    const engine::Size& range() const { return m_range; }
    void setRange(const engine::Size& range) { m_range = range; }
    float childRotation() const { return m_childRotation; }
    void setChildRotation(float degrees) { m_childRotation = degrees; }
    engine::__Array* records() const { return m_records; }

private:
    engine::Size m_range;
    engine::__Array* m_records = nullptr;
    float m_childRotation = 0.0f;
};
