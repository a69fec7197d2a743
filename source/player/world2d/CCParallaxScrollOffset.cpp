/*
 * Builds and fills the per-child records that CCParallaxScrollNode reads on each scroll. Creation
 * runs in two steps: init zeroes the movement values, then initWithChild stores the real ones and
 * places the child.
 */
#include "player/world2d/CCParallaxScrollOffset.h"

CCParallaxScrollOffset* CCParallaxScrollOffset::create()
{
    auto* record = new CCParallaxScrollOffset();
    if (!record->init()) {
        delete record;
        return nullptr;
    }
    // The caller gets no ownership and must retain the record, or put it in a retaining container,
    // to keep it.
    record->autorelease();
    return record;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::create(engine::Node* child, const engine::Vec2& ratio,
                                                       const engine::Vec2& position, const engine::Vec2& wrapDistance,
                                                       const engine::Vec2& ownVelocity)
{
    CCParallaxScrollOffset* record = create();
    if (record != nullptr) {
        record->initWithChild(child, ratio, position, wrapDistance, ownVelocity);
    }
    return record;
}

bool CCParallaxScrollOffset::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    m_ownVelocity = engine::Vec2::ZERO;
    m_wrapDistance = engine::Vec2::ZERO;
    setPosition(engine::Vec2::ZERO);
    m_ratio = engine::Vec2::ZERO;
    return true;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::initWithChild(engine::Node* child, const engine::Vec2& ratio,
                                                              const engine::Vec2& position,
                                                              const engine::Vec2& wrapDistance,
                                                              const engine::Vec2& ownVelocity)
{
    m_ratio = ratio;
    m_wrapDistance = wrapDistance;
    m_ownVelocity = ownVelocity;
    m_basePosition = position;
    // A null child is accepted and stored; scroll passes over such a record.
    if (child != nullptr) {
        child->setPosition(position);
        // CCParallaxScrollNode::addParallaxChild replaces this anchor with the centre once the
        // record exists.
        child->setAnchorPoint(engine::Vec2::ZERO);
    }
    m_child = child;
    return this;
}
