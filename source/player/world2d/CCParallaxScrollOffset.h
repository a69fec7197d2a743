#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

// The parallax scroll node's record of one child: where the child was put,
// how it moves (its own velocity and a per-axis ratio) and how far it jumps
// when it wraps. A layer only by descent; it is never shown.
class CCParallaxScrollOffset : public engine::Layer {
public:
    // A new record, autoreleased; null when init fails.
    static CCParallaxScrollOffset* create();
    // A new record for the child (see initWithChild), autoreleased; null
    // when init fails.
    static CCParallaxScrollOffset* create(engine::Node* child, const engine::Vec2& ratio, const engine::Vec2& position,
                                          const engine::Vec2& wrapDistance, const engine::Vec2& ownVelocity);

    // Every point (and the node's position) (0, 0).
    bool init() override;
    // Keeps the values and the child, which is placed at the position with
    // its anchor at (0, 0). The child is not retained.
    CCParallaxScrollOffset* initWithChild(engine::Node* child, const engine::Vec2& ratio, const engine::Vec2& position,
                                          const engine::Vec2& wrapDistance, const engine::Vec2& ownVelocity);

    // How far the child jumps when it wraps, per axis.
    virtual const engine::Vec2& getWrapDistance() const { return m_wrapDistance; }
    virtual void setWrapDistance(const engine::Vec2& distance) { m_wrapDistance = distance; }
    // Where the child was placed.
    virtual const engine::Vec2& getBasePosition() const { return m_basePosition; }
    virtual void setBasePosition(const engine::Vec2& position) { m_basePosition = position; }
    // A velocity of the child's own, added to the scroll velocity.
    virtual const engine::Vec2& getOwnVelocity() const { return m_ownVelocity; }
    virtual void setOwnVelocity(const engine::Vec2& velocity) { m_ownVelocity = velocity; }
    // The factor applied to the child's displacement, per axis.
    virtual const engine::Vec2& getRatio() const { return m_ratio; }
    virtual void setRatio(const engine::Vec2& ratio) { m_ratio = ratio; }
    // Kept for whoever sets it; nothing reads it.
    virtual const engine::Vec2& getSparePoint() const { return m_sparePoint; }
    virtual void setSparePoint(const engine::Vec2& point) { m_sparePoint = point; }
    // The child this record moves.
    virtual engine::Node* getChild() const { return m_child; }
    virtual void setChild(engine::Node* child) { m_child = child; }

private:
    engine::Vec2 m_wrapDistance;
    engine::Vec2 m_basePosition;
    engine::Vec2 m_ownVelocity;
    engine::Vec2 m_ratio;
    engine::Vec2 m_sparePoint;
    engine::Node* m_child = nullptr;
};
