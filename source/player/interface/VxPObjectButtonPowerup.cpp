/*
 * Ties a button to an inventory entry and refreshes its state from the settings controller on each
 * update. setModel looks up the power-up, builds the labels the model asks for and ends with an
 * update so that they are right at once. From then on update decides visibility, enabling and
 * label text, in that order, and stops early when the button is hidden or has no power-up.
 * selected and activate read one flag that decides which of them runs the action, so a tap does
 * not run it twice.
 */
#include "player/interface/VxPObjectButtonPowerup.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/label/LabelBMFont.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/resources/VxModelFont.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/world2d/VxPScreenScene.h"

#include <cstdio>

VxPObjectButtonPowerup* VxPObjectButtonPowerup::create(engine::Node* normal, engine::Node* pressed,
                                                       engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonPowerup(), [&](VxPObjectButtonPowerup* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

VxModelObjectButtonPowerup* VxPObjectButtonPowerup::powerupModel() const
{
    return dynamic_cast<VxModelObjectButtonPowerup*>(model().get());
}

engine::LabelBMFont* VxPObjectButtonPowerup::addLabel(const VxModelObjectButtonPowerup& model, float extraHeight)
{
    const std::shared_ptr<VxModelFont> font = VxModelController::getInstance()->firstModelOfClass<VxModelFont>();
    engine::LabelBMFont* label = font ? font->createLabel() : nullptr;
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setScale(model.labelScale());
    const engine::Size size = getContentSize();
    const engine::Vec2 offset = model.labelOffset();
    // In a button 100 high with no offset and a spacing of 10, the count label sits at 50 + 0 + 0
    // - 10 = 40 and the timer label, with its extra 30, at 70.
    label->setPosition(engine::Vec2(size.width * 0.5f + offset.x,
                                    size.height * 0.5f + offset.y + extraHeight - model.labelVerticalSpacing()));
    addChild(label);
    // The button's child holds it now.
    label->release();
    return label;
}

void VxPObjectButtonPowerup::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    VxPObjectButton::setModel(model);
    // Labels from an earlier model are removed first, so setting a model twice does not leave two
    // sets.
    for (engine::LabelBMFont** label : {&m_countLabel, &m_timerLabel}) {
        if (*label != nullptr) {
            (*label)->removeFromParent();
            *label = nullptr;
        }
    }
    m_powerupAsset.reset();
    VxModelObjectButtonPowerup* button = powerupModel();
    if (button == nullptr) {
        return;
    }
    if (!button->unlimitedUse()) {
        m_countLabel = addLabel(*button, 0.0f);
    }
    m_powerupAsset =
        modelCast<VxModelAssetPowerup>(VxModelController::getInstance()->getModel(button->powerupAssetId()));
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if (m_powerupAsset && m_countLabel != nullptr) {
        m_countLabel->setString(std::to_string(settings->inventoryCount(m_powerupAsset)));
    }
    if (button->refillTimeout() > 0.0f) {
        m_timerLabel = addLabel(*button, 30.0f);
        // With a maximum of 5 and 3 held a refill starts; with 5 held it does not.
        if (m_powerupAsset && button->maxRefill() > static_cast<float>(settings->inventoryCount(m_powerupAsset))) {
            settings->startRefill(m_powerupAsset->id(), static_cast<std::int32_t>(button->refillTimeout()),
                                  static_cast<std::int32_t>(button->maxRefill()));
        }
    }
    update(0.0f);
}

void VxPObjectButtonPowerup::update(float dt)
{
    VxPObjectButton::update(dt);
    VxModelObjectButtonPowerup* button = powerupModel();
    if (button == nullptr) {
        return;
    }
    if (button->visibilityThreshold() > 0.0f && VxPScreenScene::playing() != nullptr) {
        const VxScoreEntry& scores = currentScores();
        // With a threshold of 40 and a best of 500 the button is hidden below 200; with a best of
        // 0 the limit is 0, so a distance of 0 already shows it.
        if (scores.distance.current < button->visibilityThreshold() / 100.0f * scores.distance.best) {
            // The base update has already run, so this wish takes effect at the next one.
            setVisible(false);
            return;
        }
    }
    setVisible(true);
    if (!m_powerupAsset) {
        return;
    }

    VxPSettingsController* settings = VxPSettingsController::getInstance();
    const std::int32_t count = settings->inventoryCount(m_powerupAsset);
    if (count <= 0 && !button->unlimitedUse()) {
        setEnabled(false);
    } else {
        auto* screen = dynamic_cast<VxPScreenUi*>(VxScreenNavigator::getInstance()->currentScreenLayer());
        // While the screen has its controls off the button is left as it is, so this update does
        // not switch it back on against the screen.
        if (screen == nullptr || screen->controlsEnabled()) {
            setEnabled(true);
        }
    }
    if (m_countLabel != nullptr) {
        m_countLabel->setString(std::to_string(count));
    }
    if (m_timerLabel != nullptr) {
        if (button->maxRefill() > static_cast<float>(count)) {
            const auto seconds = static_cast<long long>(settings->refillTimeLeft(m_powerupAsset->id()));
            char text[64];
            // 3725 seconds reads 01:02:05: 3725 / 3600 = 1, the remaining 125 / 60 = 2, and 5 are
            // left.
            std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60,
                          seconds % 3600 % 60);
            m_timerLabel->setString(text);
            m_timerLabel->setVisible(true);
        } else {
            m_timerLabel->setVisible(false);
        }
    }
}

void VxPObjectButtonPowerup::selected()
{
    VxPObjectButton::selected();
    VxModelObjectButtonPowerup* button = powerupModel();
    if (button != nullptr && button->forceActionOnPress()) {
        // Calls the base directly, because this class's own activate does nothing while the flag
        // is set.
        VxPObjectButton::activate();
    }
}

void VxPObjectButtonPowerup::activate()
{
    VxModelObjectButtonPowerup* button = powerupModel();
    // A model of another class, or none, keeps the plain press on release.
    if (button == nullptr || !button->forceActionOnPress()) {
        VxPObjectButton::activate();
    }
}

void VxPObjectButtonPowerup::startRefillIfNeeded()
{
    VxModelObjectButtonPowerup* button = powerupModel();
    // Unlike setModel, this does not compare the inventory with the maximum first.
    if (button != nullptr && m_powerupAsset && button->refillTimeout() > 0.0f) {
        VxPSettingsController::getInstance()->startRefill(m_powerupAsset->id(),
                                                          static_cast<std::int32_t>(button->refillTimeout()),
                                                          static_cast<std::int32_t>(button->maxRefill()));
    }
}
