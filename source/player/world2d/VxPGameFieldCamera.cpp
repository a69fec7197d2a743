#include "player/world2d/VxPGameFieldCamera.h"

#include "engine/director/Director.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxAdsManager.h"
#include "player/world2d/VxPGameplaySettings.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// How far the follow frame reaches below its rectangle while no banner is shown.
constexpr float kNoBannerOffset = -40.0f;

// The sides of the frame in the order they are examined: the axis of the
// correction they act on, the sign of the correction that reaches them and
// the index of their "Object Frame State" attribute.
struct FrameSide {
    bool vertical;
    bool positive;
    std::int32_t stateIndex;
};
constexpr FrameSide kSides[] = {
    {true, false, 2}, // below: "Object Frame State 3"
    {false, true, 1}, // right: "Object Frame State 2"
    {true, true, 0},  // above: "Object Frame State 1"
    {false, false, 3} // left: "Object Frame State 4"
};

enum EdgeRule : std::int32_t {
    kEdgeHold = 1,
    kEdgeKill = 2,
};

} // namespace

VxPGameFieldCamera* VxPGameFieldCamera::create()
{
    auto* camera = new VxPGameFieldCamera();
    if (!camera->init()) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

VxPGameFieldCamera::VxPGameFieldCamera() : m_gameplaySettings(VxPGameplaySettings::getInstance())
{
    resetFrame();
}

VxPGameFieldCamera::~VxPGameFieldCamera() = default;

void VxPGameFieldCamera::setModel(const std::shared_ptr<VxModelScreenScene>& model)
{
    m_worldModel = model;
    resetFrame();
}

void VxPGameFieldCamera::resetFrame()
{
    if (!m_worldModel) {
        return;
    }
    const engine::Rect rect = m_worldModel->objectFrameRect();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_frameRect = engine::Rect(rect.origin.x * window.width, rect.origin.y * window.height,
                               rect.size.width * window.width, rect.size.height * window.height);
    m_lastMove = engine::Vec2::ZERO;
    m_target = engine::Vec2::ZERO;
}

void VxPGameFieldCamera::setTarget(const engine::Vec2& point)
{
    if (point.x == 0.0f && point.y == 0.0f) {
        return;
    }
    m_target = point;
}

void VxPGameFieldCamera::update(float dt)
{
    const engine::Vec2 start = getPosition();

    // Scrolling against the gameplay direction.
    const float angle = m_gameplaySettings->gameplayAngleDirection() * kDegreesToRadians;
    const engine::Vec2 direction = engine::Vec2::forAngle(-angle);
    setPosition(start - direction * m_gameplaySettings->gameSpeed() * dt * 60.0f);

    // The follow frame in the field's own coordinates.
    const float bannerOffset = VxAdsManager::getInstance()->isBannerShown() ? 0.0f : kNoBannerOffset;
    engine::Vec2 position = getPosition();
    const float minX = m_frameRect.origin.x - position.x;
    const float minY = m_frameRect.origin.y - position.y + bannerOffset;
    const float maxX = minX + m_frameRect.size.width;
    const float maxY = minY + (m_frameRect.size.height - bannerOffset);

    engine::Vec2 clamped = m_target;
    if (clamped.x > maxX) {
        clamped.x = maxX;
    }
    if (clamped.x < minX) {
        clamped.x = minX;
    }
    if (clamped.y > maxY) {
        clamped.y = maxY;
    }
    if (clamped.y < minY) {
        clamped.y = minY;
    }
    engine::Vec2 delta = m_target - clamped;

    // The edge rules of the sides the target has crossed.
    engine::Vec2 push = engine::Vec2::ZERO;
    if (m_worldModel) {
        for (const FrameSide& side : kSides) {
            float& component = side.vertical ? delta.y : delta.x;
            if (side.positive ? !(component > 0.0f) : !(component < 0.0f)) {
                continue;
            }
            const std::int32_t rule = m_worldModel->objectFrameState(side.stateIndex);
            if (rule == kEdgeHold) {
                (side.vertical ? push.y : push.x) -= component;
                component = 0.0f;
            } else if (rule == kEdgeKill) {
                VxPInputController::getInstance()->killCharacters();
                delta = engine::Vec2::ZERO;
            }
        }
    }
    if (push.length() > 0.0f) {
        VxPInputController::getInstance()->shiftCharacters(push.x, push.y, false);
    }

    position = getPosition();
    if (m_worldModel && m_worldModel->alignCameraBorders()) {
        delta = delta.rotateByAngle(engine::Vec2::ZERO, -angle);
    }
    setPosition(position - delta * m_smoothing);
    m_lastMove = start - getPosition();
}
