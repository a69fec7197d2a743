/*
 * Scrolls a set of children at different rates and sends those that run out of view back by a
 * fixed distance. Adding a child creates a CCParallaxScrollOffset with its ratio, own velocity and
 * wrap distance; scroll then walks these records, not the node's child list, and moves the child
 * each one points to. A row of tiles is added through the same path, every tile getting the length
 * of the whole row as its wrap distance.
 */
#include "player/world2d/CCParallaxScrollNode.h"

#include "engine/base/__Array.h"
#include "engine/director/Director.h"
#include "player/world2d/CCParallaxScrollOffset.h"

#include <cmath>

namespace {

// The scroll velocity is given in units of 32 per second.
constexpr float kVelocityUnit = 32.0f;

float signOf(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

} // namespace

CCParallaxScrollNode* CCParallaxScrollNode::create()
{
    auto* node = new CCParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCParallaxScrollNode::~CCParallaxScrollNode()
{
    // Null when init failed before the list was made.
    if (m_records != nullptr) {
        m_records->release();
    }
}

bool CCParallaxScrollNode::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    // A repeated init keeps the list and its records. The retain is matched by the release in the
    // destructor.
    if (m_records == nullptr) {
        m_records = engine::__Array::create();
        m_records->retain();
    }
    m_range = engine::Director::getInstance()->getWinSize();
    setAnchorPoint(engine::Vec2::ZERO);
    m_childRotation = 0.0f;
    return true;
}

void CCParallaxScrollNode::addParallaxChild(engine::Node* child, int z, const engine::Vec2& ratio,
                                            const engine::Vec2& position, const engine::Vec2& wrapDistance,
                                            const engine::Vec2& ownVelocity)
{
    if (child == nullptr) {
        return;
    }
    const engine::Size& size = child->getContentSize();
    // The lower-left corner becomes a centre using the scaled size: a 100 x 50 child at scale 2
    // with position (10, 20) gets the centre (110, 70).
    const engine::Vec2 centre =
        position + engine::Vec2(child->getScaleX() * size.width * 0.5f, child->getScaleY() * size.height * 0.5f);
    CCParallaxScrollOffset* record = CCParallaxScrollOffset::create(child, ratio, centre, wrapDistance, ownVelocity);
    if (record == nullptr) {
        return;
    }
    m_records->addObject(record);
    // Must follow the creation of the record, which sets the anchor to (0, 0); with that anchor
    // the centre would be taken for the corner.
    child->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    child->setRotation(m_childRotation);
    addChild(child, z);
}

void CCParallaxScrollNode::addTiledChildren(engine::__Array* sprites, int z, const engine::Vec2& ratio,
                                            const engine::Vec2& start, const engine::Vec2& direction,
                                            const engine::Vec2& ownVelocity, const engine::Vec2& gap)
{
    if (sprites == nullptr) {
        return;
    }
    // The row is measured in full before a tile is added, since each record needs the total. Three
    // tiles 100 wide with a gap of 10 and direction x of 1 give a wrap.x of 330 and offsets of 0,
    // 110 and 220 from the start.
    engine::Vec2 wrap;
    for (engine::Ref* element : sprites->objects()) {
        auto* sprite = dynamic_cast<engine::Node*>(element);
        if (sprite == nullptr) {
            break;
        }
        const engine::Size& size = sprite->getContentSize();
        wrap.x += size.width * sprite->getScaleX() + gap.x * direction.x;
        wrap.y += size.height * sprite->getScaleY() + gap.y * direction.y;
    }
    engine::Vec2 position = start;
    for (engine::Ref* element : sprites->objects()) {
        auto* sprite = dynamic_cast<engine::Node*>(element);
        if (sprite == nullptr) {
            break;
        }
        addParallaxChild(sprite, z, ratio, position, wrap, ownVelocity);
        const engine::Size& size = sprite->getContentSize();
        position += engine::Vec2((size.width * sprite->getScaleX() + gap.x) * direction.x,
                                 (size.height * sprite->getScaleY() + gap.y) * direction.y);
    }
}

void CCParallaxScrollNode::scroll(const engine::Vec2& velocity, float dt)
{
    const engine::Vec2 v = velocity * kVelocityUnit;
    for (engine::Ref* element : m_records->objects()) {
        auto* record = dynamic_cast<CCParallaxScrollOffset*>(element);
        if (record == nullptr) {
            break;
        }
        engine::Node* child = record->getChild();
        if (child == nullptr) {
            continue;
        }
        // With velocity x of -1, no own velocity, dt 0.5 and ratio 0.5, the step is -16 and the
        // child moves by -8.
        const engine::Vec2 step = (v + record->getOwnVelocity() * kVelocityUnit) * dt;
        const engine::Vec2 d(step.x * record->getRatio().x, step.y * record->getRatio().y);
        child->setPosition(child->getPosition() + d);

        const engine::Size& size = child->getContentSize();
        const engine::Vec2& wrap = record->getWrapDistance();
        const engine::Vec2 at = child->getPosition();
        // The direction of movement decides which end is tested, so a child that did not move on
        // this axis is not wrapped on it. Moving left with width 100 and wrap 330, a child at -101
        // jumps to 229.
        if ((d.x < 0.0f && at.x + size.width * child->getScaleX() < 0.0f) || (d.x > 0.0f && at.x > m_range.width)) {
            // The jump runs against the movement whatever the sign of the wrap distance, and
            // happens once at most per call.
            child->setPosition(at + engine::Vec2(-signOf(d.x) * std::fabs(wrap.x), 0.0f));
        }
        // Read again so that a horizontal jump just made is kept by the vertical one.
        const engine::Vec2 after = child->getPosition();
        if ((d.y < 0.0f && after.y + size.height * child->getScaleY() < 0.0f) ||
            (d.y > 0.0f && after.y > m_range.height)) {
            child->setPosition(after + engine::Vec2(0.0f, -signOf(d.y) * std::fabs(wrap.y)));
        }
    }
}
