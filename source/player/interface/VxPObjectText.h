#pragma once

#include "player/world2d/VxPObject.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelObjectLabel;
class VxBaseModelObjectLabel;

// A text of a screen or a 2D world: the model's bitmap-font label (child tag
// 123) that follows the model's animation and shows either its fixed text,
// a score kept up to date or the loading progress. Its object opacity is a
// factor on the model's opacity.
class VxPObjectText : public VxPObject {
public:
    static constexpr int kLabelTag = 123;

    // Null for an empty model; otherwise a new text, autoreleased.
    static VxPObjectText* create(const std::shared_ptr<VxModelObjectLabel>& model);

    // The text a score or loading-counter label shows now; empty for a
    // label of fixed text. Numbers are written without the process locale.
    static std::string liveText(const VxBaseModelObjectLabel& model);

    void update(float dt) override;
    // Starts the animation time again.
    void reset() override { m_time = 0.0f; }
    void setGlobalZOrder(float globalZOrder) override;

    // The screen's phase; also the object's state.
    void setState(std::int32_t state) override;
    void setText(const std::string& text);

    float time() const { return m_time; }
    bool isFaded() const { return m_faded; }

private:
    explicit VxPObjectText(const std::shared_ptr<VxModelObjectLabel>& model);

    std::shared_ptr<VxModelObjectLabel> m_label;
    float m_time = 0.0f;
    bool m_faded = false;
    std::int32_t m_animationState = 0;
};
