/*
 * Builds a strip of background tiles from a model's image and scrolls it. The constructor makes
 * the scroll node, then build places and turns the layer, lays tiles until they cover the needed
 * length and hands them to the node. That node joins the layer as its last step, so a build that
 * gives up early leaves nothing to show or scroll. The update and scroll methods move the tiles
 * inside the node, while the layer's own position changes separately and reset restores it from
 * the saved start.
 */
#include "player/world2d/VxPObjectBackgroundLayer.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/base/__Array.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/world2d/CCParallaxScrollNode.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// The far ends of the segment that looks for the edge of the design area.
constexpr float kFarBehind = -1000.0f;
constexpr float kFarAhead = 2136.0f;

// The integer part of the value; 0 for a value that is not a number, the
// nearest end of the range for one beyond it.
int truncated(float value)
{
    // This test has to come first: comparisons with a value that is not a number are false, so it
    // would fall through to the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The largest int is rounded up to 2147483648 as a float, so this comparison catches each
    // value too big for the cast, that one included.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace

VxPObjectBackgroundLayer* VxPObjectBackgroundLayer::create(const std::shared_ptr<VxModelObjectBackground>& model)
{
    auto* layer = new VxPObjectBackgroundLayer(model);
    layer->autorelease();
    return layer;
}

VxPObjectBackgroundLayer::VxPObjectBackgroundLayer(const std::shared_ptr<VxModelObjectBackground>& model)
    : VxPObject(model)
{
    setObjectType(kTypeBackground);
    m_scrollNode = CCParallaxScrollNode::create();
    if (m_scrollNode != nullptr) {
        // This reference is the layer's own and is paired with the release in the destructor. It
        // keeps the node alive when build returns before adding it as a child.
        m_scrollNode->retain();
        m_scrollNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    if (model) {
        build(*model);
    }
}

VxPObjectBackgroundLayer::~VxPObjectBackgroundLayer()
{
    if (m_scrollNode != nullptr) {
        m_scrollNode->release();
    }
}

void VxPObjectBackgroundLayer::build(const VxModelObjectBackground& model)
{
    const std::shared_ptr<VxModelSpriteContainer> image = modelCast<VxModelSpriteContainer>(model.image());
    if (!image || m_scrollNode == nullptr) {
        return;
    }
    const engine::Vec2 p = model.positionAt(0.0f, 0);
    const engine::Vec2 s = model.scaleAt(0.0f, 0);
    const float r = model.rotationAt(0.0f, 0);
    // How far the design area reaches behind and ahead of the layer's point, measured along the
    // strip's direction and not along the screen's x axis.
    const float left = distanceToScreenEdge(p, r, -1);
    const float right = distanceToScreenEdge(p, r, 1);
    engine::Size frame;
    if (engine::SpriteFrame* first = image->getSpriteFrame(0)) {
        frame = first->getOriginalSize();
    }

    // The strip starts one scaled frame behind the edge of the design area. With p.x 512, a scale
    // of 1, a frame 1024 wide and left 512, x is 512 - (1024 + 512) = -1024. The point is then
    // turned about p so that it stays on the strip's line.
    const engine::Vec2 start =
        engine::Vec2(p.x - (s.x * frame.width + left), p.y).rotateByAngle(p, r * -kDegreesToRadians);
    m_initialPosition = start;
    setPosition(start);
    setRotation(r);

    // With the same numbers and right 512, the length is 3072 + 512 + 512 = 4096. At a tiling
    // offset of 0 the loop lays five tiles, because it runs once more when laid equals length.
    const float length = frame.width * s.x * 3.0f + right + left;
    const float tilingOffset = model.tilingOffset();
    const int opacity = truncated(model.opacityAt(0.0f, 0) * 255.0f) & 0xFF;
    engine::__Array* tiles = engine::__Array::create();
    float laid = 0.0f;
    while (length >= laid) {
        // The cap bounds a strip whose tiles advance very little: a length of 4096 with an advance
        // of 1 would otherwise need 4097 sprites.
        if (static_cast<int>(tiles->count()) >= kMaxTiles) {
            log("[VxPObjectBackgroundLayer] background \"%s\": the strip stops at %d tiles", model.name().c_str(),
                kMaxTiles);
            break;
        }
        engine::Sprite* tile = image->getSprite(1.0f, true);
        if (tile == nullptr) {
            return;
        }
        if (tile->getContentSize().width == 0.0f) {
            tile->release();
            return;
        }
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tile->setScaleX(s.x);
        tile->setScaleY(s.y);
        tile->setContentSize(frame);
        tile->setOpacity(static_cast<std::uint8_t>(opacity));
        tiles->addObject(tile);
        // The array holds the tile from here on, so the reference from getSprite is given up. The
        // lines below still read the tile and rely on the array keeping it.
        tile->release();
        // A tile that does not advance the strip would never let it end.
        const float advance = tilingOffset + tile->getContentSize().width * tile->getScaleX();
        // Written as a negation so that an advance that is not a number ends the strip too. The
        // tile just added stays in it.
        if (!(advance > 0.0f)) {
            log("[VxPObjectBackgroundLayer] background \"%s\": a tile advances by %f, the strip stops at %d tiles",
                model.name().c_str(), static_cast<double>(advance), static_cast<int>(tiles->count()));
            break;
        }
        laid += advance;
    }

    // The layer itself is turned by r. Turning the tiles back by the same angle keeps the pictures
    // upright while the strip still runs along the turned direction.
    if (model.fixedRotation()) {
        m_scrollNode->setChildRotation(-getRotation());
    }
    m_scrollNode->addTiledChildren(tiles, 0, engine::Vec2(model.speed(), 0.0f),
                                   engine::Vec2(0.0f, -(s.y * frame.height) * 0.5f), engine::Vec2(1.0f, 0.0f),
                                   engine::Vec2::ZERO, engine::Vec2(tilingOffset * s.x - 1.0f, 0.0f));
    m_scrollNode->setRange(engine::Size(length, 0.0f));
    addChild(m_scrollNode);
}

float VxPObjectBackgroundLayer::distanceToScreenEdge(const engine::Vec2& point, float rotation, int d)
{
    const engine::Vec2 far =
        engine::Vec2(d < 0 ? kFarBehind : kFarAhead, point.y).rotateByAngle(point, rotation * -kDegreesToRadians);
    const engine::Size design = VxModelGeneralSettings::shared()->designSize();
    // The first corner is repeated at the end so that each edge is a pair of neighbours, the
    // closing one included.
    const engine::Vec2 corners[] = {engine::Vec2(0.0f, 0.0f), engine::Vec2(0.0f, design.height),
                                    engine::Vec2(design.width, design.height), engine::Vec2(design.width, 0.0f),
                                    engine::Vec2(0.0f, 0.0f)};
    for (int edge = 0; edge < 4; ++edge) {
        float s = 0.0f;
        float t = 0.0f;
        if (!engine::Vec2::isLineIntersect(point, far, corners[edge], corners[edge + 1], &s, &t)) {
            continue;
        }
        // The intersection test works on endless lines, so both factors must lie between 0 and 1
        // for the segments themselves to cross. From (512, 300) backwards without rotation, s is
        // 512 / 1512, about 0.34, and the distance comes out as 512.
        if (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f) {
            const engine::Vec2 crossing = point + (far - point) * s;
            return point.distance(crossing);
        }
    }
    return 0.0f;
}

void VxPObjectBackgroundLayer::update(float dt)
{
    if (m_scrollNode != nullptr && m_scrollNode->getChildrenCount() > 0) {
        m_scrollNode->scroll(engine::Vec2(-1.0f, -1.0f), dt * 0.03125f);
    }
}

void VxPObjectBackgroundLayer::scroll(float speed, float dt)
{
    if (m_scrollNode != nullptr && m_scrollNode->getChildrenCount() > 0) {
        m_scrollNode->scroll(engine::Vec2(-speed, -speed), dt);
    }
}

void VxPObjectBackgroundLayer::reset()
{
    setPosition(m_initialPosition);
}
