#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>

namespace engine {
class Action;
}
class VxBaseModelObjectImage;
class VxModelSpriteContainer;

// An image of a screen: the sprite of the model's "Image" that follows the
// model's animated position, rotation, scale and opacity at the widget's own
// time and the screen's phase, and fades out once after "Autohide" seconds.
class VxPObjectImage : public engine::Node {
public:
    // A new image, autoreleased; its sprite plays at the speed, for ever or
    // once.
    static VxPObjectImage* create(const std::shared_ptr<VxBaseModelObjectImage>& model, float speed, bool forever);

    void setGlobalZOrder(float globalZOrder) override;
    // The children's boxes together, in the parent's space.
    engine::Rect getBoundingBox() const override;
    void resume() override;
    void pause() override;
    void update(float dt) override;
    void setColor(const engine::Color3B& color) override;

    // Starts the animation time and the sprites' frame animation again; a
    // finished fade stays.
    virtual void restart();
    virtual void setState(std::int32_t state) { m_state = state; }

    void setAdditive(bool additive);
    void setFrame(unsigned int index);
    // Multiplies the model's opacity; applied at once.
    void setOpacityFactor(float factor);
    void stopAnimation();

    float time() const { return m_time; }
    bool isFaded() const { return m_faded; }

private:
    explicit VxPObjectImage(const std::shared_ptr<VxBaseModelObjectImage>& model);
    ~VxPObjectImage() override;

    std::shared_ptr<VxModelSpriteContainer> container() const;

    std::shared_ptr<VxBaseModelObjectImage> m_model;
    bool m_faded = false;
    float m_time = 0.0f;
    engine::Action* m_animation = nullptr;
    std::int32_t m_state = 0;
    float m_opacityFactor = 1.0f;
};
