/*
 * Builds on-screen buttons from their models and runs them frame by frame. createFromModel picks
 * the class by the model's type hash, supplies the images and sets the starting transform; update
 * then advances the button's clock and takes position, rotation, scale, opacity, visibility and
 * emulated touches from the model at that time. Real and emulated touches share one path:
 * selected, unselected, then activate, which plays the sounds, notes the use, and calls the script
 * and the menu target. Visibility requests are only stored, and take effect in update.
 */
#include "player/interface/VxPObjectButton.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Repeat.h"
#include "engine/sprite/Sprite.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/buttons/VxModelObjectButtonFacebook.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/buttons/VxModelObjectButtonRevokeConsent.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/buttons/VxModelObjectButtonUrl.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/resources/VxModelSound.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/interface/VxPObjectButtonFacebook.h"
#include "player/interface/VxPObjectButtonLock.h"
#include "player/interface/VxPObjectButtonPowerup.h"
#include "player/interface/VxPObjectButtonPurchase.h"
#include "player/interface/VxPObjectButtonRevokeConsent.h"
#include "player/interface/VxPObjectButtonSwitch.h"
#include "player/interface/VxPObjectButtonUnlockCharacter.h"
#include "player/interface/VxPObjectButtonUrl.h"
#include "player/screens/VxPScreen.h"
#include "player/sound/VxSound.h"
#include "script/VxScriptCallback.h"
#include "script/VxScriptController.h"

#include <js/RootingAPI.h>
#include <jsapi.h>

#include <algorithm>

namespace {

std::shared_ptr<VxModelSpriteContainer> container(const VxModelObjectButton& model, const char* name)
{
    return valueOf(boundAttribute<VxAttributeSprite>(model, name));
}

float floatValue(const VxModelObjectButton& model, const char* name)
{
    return valueOf(boundAttribute<VxAttributeFloat>(model, name));
}

// A self-releasing interface sound of the model, played once as an effect.
void playOnce(const std::shared_ptr<VxModelSound>& sound)
{
    VxSound::playAndRelease(sound, 0, false, false);
}

// The container's sprite at the speed, tinted; the caller's extra reference
// is given back to the autorelease pool.
engine::Sprite* spriteOf(const VxModelSpriteContainer& image, float speed)
{
    engine::Sprite* sprite = image.getSprite(speed, true);
    if (sprite != nullptr) {
        sprite->autorelease();
    }
    return sprite;
}

} // namespace

VxPObjectButton* VxPObjectButton::create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButton(), [&](VxPObjectButton* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

// Each state asks the container for its own sprite, because a node can have only one parent.
VxPObjectButton::Images VxPObjectButton::imagesOf(const std::shared_ptr<VxModelSpriteContainer>& image,
                                                  const std::shared_ptr<VxModelSpriteContainer>& imageSelected)
{
    Images images;
    if (image) {
        images.normal = spriteOf(*image, 1.0f);
        if (imageSelected) {
            images.pressed = spriteOf(*imageSelected, 0.2f);
        } else if ((images.pressed = spriteOf(*image, 1.0f)) != nullptr) {
            // With no selected image, the normal one at about half brightness (128 of 255) shows
            // the press.
            images.pressed->setColor(engine::Color3B(128, 128, 128));
        }
        if ((images.disabled = spriteOf(*image, 1.0f)) != nullptr) {
            images.disabled->setColor(engine::Color3B(60, 60, 60));
        }
    }
    // Covers both a missing container and one that yields no sprite. The empty node's size of 100
    // by 100 still gives the button an extent, and the pressed and disabled images are dropped
    // with the normal one.
    if (images.normal == nullptr) {
        engine::Node* placeholder = engine::Node::create();
        placeholder->setContentSize(engine::Size(100.0f, 100.0f));
        images = Images{placeholder, nullptr, nullptr};
    }
    return images;
}

VxPObjectButton* VxPObjectButton::createFromModel(const std::shared_ptr<VxModelObjectButton>& model,
                                                  engine::Ref* target)
{
    if (!model) {
        return nullptr;
    }
    // The count-down comes first, so that the availability asked for next already reflects it. An
    // unavailable model yields null, which callers have to expect.
    model->countDownInterval();
    if (!model->isAvailable()) {
        return nullptr;
    }

    VxPObjectButton* button = nullptr;
    const std::uint32_t kind = model->typeHash();
    if (kind == VxModelObjectButtonCharacterUnlock::staticTypeHash()) {
        // These two make their own images in setModel.
        button = VxPObjectButtonUnlockCharacter::create();
    } else if (kind == VxModelObjectLockButton::staticTypeHash()) {
        button = VxPObjectButtonLock::create();
    } else {
        const Images images = imagesOf(container(*model, "Image"), container(*model, "Image Selected"));
        button = createKind(*model, target, images.normal, images.pressed, images.disabled);
    }
    if (button == nullptr) {
        return nullptr;
    }
    button->setModel(model);
    // Uses the model's values at time 0 and state 0, so the button is in place before its first
    // update.
    button->setPosition(model->stickToEdge() ? model->stickToEdgePosition(0.0f, 0) : model->positionAt(0.0f, 0));
    button->setRotation(model->rotationAt(0.0f, 0));
    const engine::Vec2 scale = model->scaleAt(0.0f, 0);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    // Zero or less means the button never fades by itself, since update starts the fade only for a
    // time above 0.
    button->setAutohideTime(floatValue(*model, "Autohide"));
    return button;
}

VxPObjectButton* VxPObjectButton::createKind(const VxModelObjectButton& model, engine::Ref* target,
                                             engine::Node* normal, engine::Node* pressed, engine::Node* disabled)
{
    const std::uint32_t kind = model.typeHash();
    // Null when the target is no screen; powerup and purchase buttons then get no menu target
    // here. The other kinds ignore the target, so their callers have to set one if they need it.
    auto* screen = dynamic_cast<VxPScreen*>(target);
    VxPObjectButton* button = nullptr;
    if (kind == VxModelObjectButtonPowerup::staticTypeHash()) {
        button = VxPObjectButtonPowerup::create(normal, pressed, disabled);
        if (button != nullptr && screen != nullptr) {
            button->setTarget(screen, CC_MENU_SELECTOR(VxPScreen::onPowerupButton));
        }
    } else if (kind == VxModelObjectButtonPurchase::staticTypeHash()) {
        button = VxPObjectButtonPurchase::create(normal, pressed, disabled);
        if (button != nullptr && screen != nullptr) {
            button->setTarget(screen, CC_MENU_SELECTOR(VxPScreen::onPurchaseButton));
        }
    } else if (kind == VxModelObjectButtonRevokeConsent::staticTypeHash()) {
        button = VxPObjectButtonRevokeConsent::create(normal, pressed, disabled);
    } else if (kind == VxModelObjectButtonUrl::staticTypeHash()) {
        button = VxPObjectButtonUrl::create(normal, pressed, disabled);
    } else if (kind == VxModelObjectButtonFacebook::staticTypeHash()) {
        button = VxPObjectButtonFacebook::create(normal, pressed, disabled);
    } else if (kind == VxModelObjectButtonSwitch::staticTypeHash()) {
        button = VxPObjectButtonSwitch::create(normal, pressed, disabled);
    } else {
        button = create(normal, pressed, disabled);
    }
    return button;
}

VxPObjectButton::~VxPObjectButton()
{
    releaseScriptCallback();
    // A button destroyed in mid-fade still holds its reference to the last fade action.
    if (m_fadeAction != nullptr) {
        m_fadeAction->release();
    }
}

void VxPObjectButton::releaseScriptCallback()
{
    m_scriptCallback.reset();
}

void VxPObjectButton::setScriptCallback(JS::HandleObject thisObject, JS::HandleValue function)
{
    // The old callback goes before the checks, so passing an undefined function is the way to
    // clear onClick.
    releaseScriptCallback();
    if (!VxScriptController::hasInstance() || !thisObject || function.isUndefined()) {
        return;
    }
    m_scriptCallback = std::make_shared<VxScriptCallback>(VxScriptController::getInstance()->context(), thisObject,
                                                          function, "onClick");
}

void VxPObjectButton::runScriptCallback()
{
    // A failing call is reported; the activation goes on. The callback
    // lives to the end of its call, whatever the call sets the onClick to.
    if (std::shared_ptr<VxScriptCallback> callback = m_scriptCallback) {
        callback->call(JS::HandleValueArray::empty());
    }
}

void VxPObjectButton::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    m_model = model;
    if (m_model) {
        // The node's user object slot retains the holder, which otherwise would go with the
        // autorelease pool.
        setUserObject(new VxObjectModelHolder(m_model));
    }
}

void VxPObjectButton::setVisible(bool visible)
{
    // Only records the request. The node itself changes in update, which combines this flag with
    // the model's hidden state.
    m_requestedVisible = visible;
}

void VxPObjectButton::setPressReleaseSelectors(engine::Ref* target, engine::SEL_MenuHandler press,
                                               engine::SEL_MenuHandler release)
{
    // The lambdas keep the bare target pointer and do not retain it, so the target has to outlive
    // the last press or release.
    m_pressCallback = [target, press](engine::Ref* sender) { (target->*press)(sender); };
    m_releaseCallback = [target, release](engine::Ref* sender) { (target->*release)(sender); };
}

void VxPObjectButton::applyModelTransform()
{
    const engine::Vec2 position =
        m_model->stickToEdge() ? m_model->stickToEdgePosition(m_time, m_state) : m_model->positionAt(m_time, m_state);
    // The setters run only when the model's own value changes. A position set from elsewhere
    // therefore stays until the model next moves; rotation and scale below work the same way.
    if (position.x != m_lastPosition.x || position.y != m_lastPosition.y) {
        m_lastPosition = position;
        setPosition(position);
    }
    const float rotation = m_model->rotationAt(m_time, m_state);
    if (rotation != m_lastRotation) {
        m_lastRotation = rotation;
        setRotation(rotation);
    }
    const engine::Vec2 scale = m_model->scaleAt(m_time, m_state);
    if (scale.x != m_lastScale.x || scale.y != m_lastScale.y) {
        m_lastScale = scale;
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
}

void VxPObjectButton::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_time += dt;

    // With an autohide time of 3, the fade starts at the first update where m_time reaches 3 and
    // lasts 2 seconds, so the button is disabled at about 5. Until then it still takes touches. A
    // button that is invisible at that moment waits and fades once it is shown.
    if (m_autohideTime > 0.0f && isVisible() && !m_faded && m_time >= m_autohideTime) {
        // One fade per image; the last one started tells when all are done.
        for (engine::Node* child : getChildren()) {
            engine::Action* fade = child->runAction(engine::Repeat::create(engine::FadeOut::create(2.0f), 1));
            if (m_fadeAction != nullptr) {
                m_fadeAction->release();
            }
            m_fadeAction = fade;
            // The engine drops its reference when the action ends, so without this one the isDone
            // check below would read a freed object.
            m_fadeAction->retain();
        }
        m_faded = true;
    }
    if (m_fadeAction != nullptr && m_fadeAction->isDone() && isEnabled()) {
        setEnabled(false);
        m_fadeAction->release();
        m_fadeAction = nullptr;
    }

    applyModelTransform();

    // Once the fade has begun the model's opacity is left out, or it would overwrite the fading
    // value in each frame.
    if (!m_faded) {
        // The clamp keeps the product within 0 to 255, as converting a float outside the byte's
        // range is undefined. An opacity of 0.5 gives 127.5, cut to 127.
        const float opacity = std::min(1.0f, std::max(0.0f, m_model->opacityAt(m_time, m_state)));
        const auto byte = static_cast<std::uint8_t>(opacity * 255.0f);
        for (engine::Node* child : getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child) != nullptr) {
                child->setOpacity(byte);
            }
        }
    }

    // Acts on changes only: the first frame with the emulated touch presses the button, the first
    // one without it releases and activates it, as a finger's tap would. The stored state follows
    // the model even while the button is disabled, so enabling it in the middle of an emulated
    // touch does not cause a late press.
    const bool pressed = m_model->touchEmulationAt(m_time, m_state);
    if (pressed && !m_touchEmulated && isEnabled()) {
        selected();
    } else if (!pressed && m_touchEmulated && isEnabled()) {
        unselected();
        activate();
    }
    m_touchEmulated = pressed;

    // Names the base class because this class's own setVisible would only store the flag again.
    engine::MenuItemSprite::setVisible(m_requestedVisible && !m_model->hidden());
}

void VxPObjectButton::selected()
{
    // A disabled button gives neither the click sound nor the press callback.
    if (!isEnabled()) {
        return;
    }
    engine::MenuItemSprite::selected();
    if (m_model) {
        playOnce(m_model->clickSound());
    }
    if (m_pressCallback) {
        m_pressCallback(this);
    }
}

void VxPObjectButton::unselected()
{
    if (!isEnabled()) {
        return;
    }
    engine::MenuItemSprite::unselected();
    if (m_releaseCallback) {
        m_releaseCallback(this);
    }
}

void VxPObjectButton::activate()
{
    // The handlers may drop the last reference of the button.
    retain();
    if (m_model) {
        if (isEnabled()) {
            playOnce(m_model->releaseSound());
        }
        // A non-zero interval makes the button vanish after use. The use is marked before the
        // handlers below run, so they find the model already updated, while the hiding shows only
        // at the next update.
        if (floatValue(*m_model, "Interval") != 0.0f) {
            m_model->markUsed();
            setVisible(false);
        }
    }
    // The script's onClick runs first, then the base class calls the menu target. The release
    // comes last, since it may delete the button and no member may be touched after it.
    runScriptCallback();
    engine::MenuItemSprite::activate();
    release();
}
