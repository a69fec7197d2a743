/*
 * Places a node by its model's animation and paints a progress strip through a custom render
 * command. create poses the node at time 0, update advances the clock and reads the pose again for
 * the current state, and draw queues a command whose callback fetches the loading percentage at
 * the moment it runs.
 */
#include "player/interface/VxPObjectLoadingBar.h"

#include "core/VxModelController.h"
#include "engine/base/Color4F.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/Renderer.h"
#include "models/objects/VxModelObjectLoadingBar.h"

#include <algorithm>

VxPObjectLoadingBar* VxPObjectLoadingBar::create(const std::shared_ptr<VxModelObjectLoadingBar>& model)
{
    auto* bar = new VxPObjectLoadingBar(model);
    bar->autorelease();
    if (model) {
        bar->setPosition(model->positionAt(0.0f, 0));
        bar->setRotation(model->rotationAt(0.0f, 0));
        const engine::Vec2 scale = model->scaleAt(0.0f, 0);
        bar->setScaleX(scale.x);
        bar->setScaleY(scale.y);
        // The user data is a raw pointer; it stays valid because the bar shares ownership of the
        // model through m_model.
        bar->setUserData(model.get());
        bar->setContentSize(model->contentSize(0.0f));
    }
    return bar;
}

VxPObjectLoadingBar::VxPObjectLoadingBar(const std::shared_ptr<VxModelObjectLoadingBar>& model) : m_model(model) {}

void VxPObjectLoadingBar::update(float dt)
{
    if (!m_model)
        return;
    m_time += dt;
    setRotation(m_model->rotationAt(m_time, m_state));
    const engine::Vec2 scale = m_model->scaleAt(m_time, m_state);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_model->positionAt(m_time, m_state));
    // Without the clamp a value outside 0 to 1 could leave the range of uint8_t, where the
    // conversion is undefined. An opacity of 0.5 becomes 127. It reaches the children only;
    // drawBar uses fixed colours.
    const float opacity = std::clamp(m_model->opacityAt(m_time, m_state), 0.0f, 1.0f);
    for (engine::Node* child : getChildren())
        child->setOpacity(static_cast<std::uint8_t>(opacity * 255.0f));
}

void VxPObjectLoadingBar::draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags)
{
    engine::Node::draw(renderer, transform, flags);
    m_command.init(getGlobalZOrder(), transform, flags);
    // addCommand takes a pointer, so the command is a member and not a local that would be gone
    // once draw returns.
    m_command.func = [this] { drawBar(); };
    renderer->addCommand(&m_command);
}

void VxPObjectLoadingBar::drawBar() const
{
    const float progress = VxModelController::getInstance()->loadingProgress() / 100.0f;
    const engine::Vec2& p = getPosition();
    engine::DrawPrimitives::setDrawColor4F(0.75f, 0.75f, 0.75f, 0.75f);
    engine::DrawPrimitives::drawRect(engine::Vec2(p.x - 200.0f, p.y - 2.0f), engine::Vec2(p.x + 200.0f, p.y + 2.0f));
    // At p.x = 500 the outline runs from 300 to 700; a loading progress of 25 gives 0.25, so the
    // fill ends at 300 + 400 * 0.25 = 400.
    engine::DrawPrimitives::drawSolidRect(engine::Vec2(p.x - 200.0f, p.y - 2.0f),
                                          engine::Vec2(p.x - 200.0f + 400.0f * progress, p.y + 2.0f),
                                          engine::Color4F(0.75f, 0.75f, 0.75f, 0.75f));
}
