#pragma once

#include "engine/math/Vec2.h"
#include "engine/menu/MenuItemSprite.h"
#include "script/VxScriptCallback.h"

#include <js/TypeDecls.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Action;
}
class VxModelObjectButton;
class VxModelSpriteContainer;

// A screen's button: a menu item with a normal, a pressed and a disabled
// image that plays its button model over time: the click and release
// sounds, the animated position, rotation, scale and opacity of the current
// state, a press and release driven by the "Touch Emulation" curve, the
// "Autohide" fade and the "Interval" hiding.
class VxPObjectButton : public engine::MenuItemSprite {
public:
    // The button of the model's kind with its images and placement,
    // autoreleased; null when the model is not available now (its interval
    // counter is counted down first). `target` is the screen that receives
    // the actions of the kinds bound to it.
    static VxPObjectButton* createFromModel(const std::shared_ptr<VxModelObjectButton>& model, engine::Ref* target);
    // A plain button on the images (pressed and disabled may be null) and no
    // binding, autoreleased.
    static VxPObjectButton* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    // The three images of a button on a picture, autoreleased: normal, the
    // picture's sprite at speed 1.0, repeating; pressed, the selected
    // picture's sprite at speed 0.2 when there is one, else another sprite of
    // the picture tinted (128, 128, 128); disabled, a third sprite of the
    // picture tinted (60, 60, 60). Without a picture (or its sprite) the
    // normal image is a 100 by 100 node that draws nothing, which keeps a
    // size that can be pressed whatever opacity the button is given, and
    // there are no pressed and disabled images.
    struct Images {
        engine::Node* normal = nullptr;
        engine::Node* pressed = nullptr;
        engine::Node* disabled = nullptr;
    };
    static Images imagesOf(const std::shared_ptr<VxModelSpriteContainer>& image,
                           const std::shared_ptr<VxModelSpriteContainer>& imageSelected);

    ~VxPObjectButton() override;

    // Only records the wish; the node's visibility is set by update.
    void setVisible(bool visible) override;
    void update(float dt) override;
    void activate() override;
    void selected() override;
    void unselected() override;

    virtual void setModel(const std::shared_ptr<VxModelObjectButton>& model);
    virtual void resetTime() { m_time = 0.0f; }
    virtual void setAutohideTime(float seconds) { m_autohideTime = seconds; }
    virtual void setState(std::int32_t state) { m_state = state; }

    const std::shared_ptr<VxModelObjectButton>& model() const { return m_model; }
    float time() const { return m_time; }
    std::int32_t state() const { return m_state; }
    bool requestedVisible() const { return m_requestedVisible; }

    // Pressing and releasing the button call the target's selectors with it.
    void setPressReleaseSelectors(engine::Ref* target, engine::SEL_MenuHandler press, engine::SEL_MenuHandler release);

    // On activation the script function is called with the object as
    // `this`, through the script host for the script whose call set it
    // (VxScriptCallback); both stay rooted until replaced or the button goes.
    void setScriptCallback(JS::HandleObject thisObject, JS::HandleValue function);

protected:
    VxPObjectButton() = default;

    // The model's position (or stick-to-edge position), rotation and scale
    // at the current time and state, each applied only when it changed.
    void applyModelTransform();

private:
    // The button of the model's exact class on the images, bound to the
    // target's handler for the kinds that have one.
    static VxPObjectButton* createKind(const VxModelObjectButton& model, engine::Ref* target, engine::Node* normal,
                                       engine::Node* pressed, engine::Node* disabled);
    void releaseScriptCallback();
    void runScriptCallback();

private:
    std::function<void(engine::Ref*)> m_pressCallback;
    std::function<void(engine::Ref*)> m_releaseCallback;
    float m_autohideTime = 0.0f;
    float m_time = 0.0f;
    bool m_faded = false;
    std::int32_t m_state = 0;
    std::shared_ptr<VxModelObjectButton> m_model;
    bool m_touchEmulated = false;
    bool m_requestedVisible = true;
    std::shared_ptr<VxScriptCallback> m_scriptCallback;
    engine::Vec2 m_lastPosition;
    float m_lastRotation = 0.0f;
    engine::Vec2 m_lastScale;
    engine::Action* m_fadeAction = nullptr;
};
