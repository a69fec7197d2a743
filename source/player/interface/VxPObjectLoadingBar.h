#pragma once

#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>

class VxModelObjectLoadingBar;

// The loading bar of a screen: 400 by 4 units centred on the node's
// position, outlined and filled from the left as far as the game's data has
// loaded. It is drawn without the node's own transform: its scale and
// rotation do not change the bar.
class VxPObjectLoadingBar : public engine::Node {
public:
    // A new bar, autoreleased.
    static VxPObjectLoadingBar* create(const std::shared_ptr<VxModelObjectLoadingBar>& model);

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, std::uint32_t flags) override;
    void update(float dt) override;

    virtual void restart() { m_time = 0.0f; }
    virtual void setState(std::int32_t state) { m_state = state; }

    float time() const { return m_time; }

private:
    explicit VxPObjectLoadingBar(const std::shared_ptr<VxModelObjectLoadingBar>& model);

    void drawBar() const;

    std::shared_ptr<VxModelObjectLoadingBar> m_model;
    float m_time = 0.0f;
    std::int32_t m_state = 0;
    engine::CustomCommand m_command;
};
