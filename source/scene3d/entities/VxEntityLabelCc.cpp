/*
 * Shows a bitmap-font label in the scene and refreshes its text each frame. The constructor gets
 * the label from the model's label object and hangs it under a sprite; if either is lacking, the
 * entity stays empty and its update does no label work. The update first counts visible time
 * towards the fade, then sets the text from the loading progress or from a score record.
 */
#include "scene3d/entities/VxEntityLabelCc.h"

#include "core/VxModelController.h"
#include "core/VxScoreEntry.h"
#include "engine/action/FadeTo.h"
#include "engine/label/LabelBMFont.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/objects/VxModelObjectLabel.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <cstdio>

namespace {

// The global sum replaces only the current amount; best and total come from the group even when
// global is true. An unknown amount counts as current.
template <typename T>
double amountOf(const VxScoreGroup<T>& group, const std::string& amount, bool global, T globalSum)
{
    if (amount == "kScoreBest") {
        return static_cast<double>(group.best);
    }
    if (amount == "kScoreTotal") {
        return static_cast<double>(group.total);
    }
    return static_cast<double>(global ? globalSum : group.current);
}

} // namespace

VxEntityLabelCc::VxEntityLabelCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene)
{
    if (auto entity = std::dynamic_pointer_cast<VxModelEntityLabel>(model)) {
        object_ = entity->labelObject();
    }
    label_ = object_ ? object_->createLabel() : nullptr;
    if (label_ == nullptr) {
        return;
    }
    // The fraction is cut off, not rounded: 0.5 gives 127.
    label_->setOpacity(static_cast<std::uint8_t>(static_cast<int>(object_->opacityAt(0.0f, 0) * 255.0f)));
    VxSprite3D* holder = VxSprite3D::create();
    if (holder == nullptr) {
        // The label has no parent yet, so its reference is given back here; the null pointer makes
        // update stop early.
        label_->release();
        label_ = nullptr;
        return;
    }
    holder->addChild(label_);
    // The holder keeps the label; the reference createLabel gave goes.
    label_->release();
    holder->setCameraMask(getCameraMask(), true);
    addChild(holder);
}

VxEntityCc* VxEntityLabelCc::create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new VxEntityLabelCc(model, scene);
}

std::string VxEntityLabelCc::scoreText(const VxModelObjectLabel& object)
{
    const std::string world = object.world();
    const bool global = world == "kGlobal";
    VxScoreEntry& record = world == "kCurrentWorld" ? currentScores() : scoresFor(global ? std::string() : world);
    const std::string type = object.scoreType();
    const std::string amount = object.amount();
    double value = 0.0;
    if (type == "kScoreDistance") {
        value = amountOf(record.distance, amount, global, global ? sceneDistanceSum() : 0.0f);
    } else if (type == "kScorePoints") {
        value = amountOf(record.points, amount, global, global ? scenePointsSum() : 0);
    } else {
        // Any type other than distance or points is read as coins.
        value = amountOf(record.coins, amount, global, global ? sceneCoinsSum() : 0);
    }
    char text[64];
    // Rounds to a whole number: 12.7 gives "13".
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void VxEntityLabelCc::update(float dt)
{
    VxEntityCc::update(dt);
    if (label_ == nullptr || !object_) {
        return;
    }
    const float autohide = object_->autohide();
    // With "Autohide" 3 and frames of 0.5 s the fade starts on the sixth visible frame. fading_ is
    // not set back, so it starts once per entity.
    if (autohide > 0.0f && isVisible() && !fading_) {
        visibleTime_ += dt;
        if (visibleTime_ >= autohide) {
            label_->runAction(engine::FadeTo::create(kFadeSeconds, 0));
            fading_ = true;
        }
    }
    const std::string action = object_->action();
    if (action == "kLoadingCounter") {
        label_->setString(std::to_string(VxModelController::getInstance()->loadingProgress()));
    } else if (action == "kScoreVector") {
        label_->setString(scoreText(*object_));
    }
}
