/*
 * Shows a bitmap-font label that follows its model and rewrites its string when the model's action
 * names a live value. The constructor adds the label as a tagged child, and the other methods look
 * it up by that tag and leave out the label work when it is missing. Each update advances the
 * time, starts the fade if it is due, poses the label and then asks liveText for a string; an
 * empty answer leaves the present text alone.
 */
#include "player/interface/VxPObjectText.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/action/FadeTo.h"
#include "engine/label/LabelBMFont.h"
#include "models/objects/VxModelObjectLabel.h"
#include "player/services/VxScoreTable.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

// The score group's best, total or, otherwise, current value; the current
// value of the game-wide entry is the sum over the scenes.
template <typename T, typename Sum>
T chosenValue(const VxScoreGroup<T>& group, const std::string& amount, bool gameWide, Sum sum)
{
    // Best and total come straight from the group, even for the game-wide entry. The sum is passed
    // as a callable so that the scenes are added up only when the game-wide current value is
    // wanted.
    if (amount == "kScoreBest")
        return group.best;
    if (amount == "kScoreTotal")
        return group.total;
    return gameWide ? static_cast<T>(sum()) : group.current;
}

} // namespace

VxPObjectText* VxPObjectText::create(const std::shared_ptr<VxModelObjectLabel>& model)
{
    // The constructor and update use the model without a check, so an empty one has to stop here.
    if (!model)
        return nullptr;
    auto* text = new VxPObjectText(model);
    text->autorelease();
    return text;
}

VxPObjectText::VxPObjectText(const std::shared_ptr<VxModelObjectLabel>& model) : VxPObject(model), m_label(model)
{
    setObjectType(kTypeText);
    // When createLabel gives null the text has no label child, and update returns right after its
    // autohide step.
    if (engine::LabelBMFont* label = model->createLabel())
        addChild(label, valueOf(model->zDepthAttribute()), kLabelTag);
}

std::string VxPObjectText::liveText(const VxBaseModelObjectLabel& model)
{
    std::ostringstream out;
    // A global locale with digit grouping could turn 12500 into 12,500; the classic one adds no
    // separators.
    out.imbue(std::locale::classic());
    const std::string action = model.action();
    if (action == "kLoadingCounter") {
        out << VxModelController::getInstance()->loadingProgress();
        return out.str();
    }
    if (action != "kScoreVector")
        return std::string();
    const std::string world = model.world();
    std::string name = world;
    VxScoreEntry* entry = nullptr;
    if (world == "kCurrentWorld") {
        entry = &currentScores();
        // From here on the name only decides gameWide. It must not be empty for the current world,
        // or that world's current value would be replaced by the sum over the scenes.
        name = "current";
    } else if (world == "kGlobal") {
        entry = &scoresFor("");
        name.clear();
    } else {
        entry = &scoresFor(world);
    }
    const bool gameWide = name.empty();
    const std::string type = model.scoreType();
    const std::string amount = model.amount();
    // Precision 0 rounds a fractional distance to a whole number, so 1234.6 is shown as 1235. A
    // score type other than distance or points falls through to the coins.
    if (type == "kScoreDistance")
        out << std::fixed << std::setprecision(0) << chosenValue(entry->distance, amount, gameWide, sceneDistanceSum);
    else if (type == "kScorePoints")
        out << chosenValue(entry->points, amount, gameWide, scenePointsSum);
    else
        out << chosenValue(entry->coins, amount, gameWide, sceneCoinsSum);
    return out.str();
}

void VxPObjectText::setState(std::int32_t state)
{
    VxPObject::setState(state);
    m_animationState = state;
}

void VxPObjectText::update(float dt)
{
    m_time += dt;
    engine::Node* child = getChildByTag(kLabelTag);
    const float autohide = m_label->autohide();
    // An autohide of 0 or less turns the fade off. The time keeps running while the text is
    // hidden, so a text made visible after the limit starts to fade on its next update. m_faded is
    // not cleared by reset, which keeps the fade to a single run.
    if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
        for (engine::Node* node : getChildren())
            node->runAction(engine::FadeTo::create(2.0f, 0));
        m_faded = true;
    }
    auto* label = dynamic_cast<engine::LabelBMFont*>(child);
    if (!label)
        return;
    label->setRotation(m_label->rotationAt(m_time, m_animationState));
    const engine::Vec2 scale = m_label->scaleAt(m_time, m_animationState);
    label->setScaleX(scale.x);
    label->setScaleY(scale.y);
    label->setPosition(m_label->stickToEdge() ? m_label->stickToEdgePosition(m_time, m_animationState)
                                              : m_label->positionAt(m_time, m_animationState));
    // Once the fade has started, writing the model's opacity here would undo the FadeTo action on
    // each update.
    if (!m_faded) {
        // A model opacity of 0.8 with an object opacity of 0.5 gives 0.4, stored as 102. The clamp
        // keeps the product within what uint8_t can hold.
        const float opacity = std::clamp(m_label->opacityAt(m_time, m_animationState) * this->opacity(), 0.0f, 1.0f);
        label->setOpacity(static_cast<std::uint8_t>(opacity * 255.0f));
    }
    const std::string text = liveText(*m_label);
    if (!text.empty())
        label->setString(text);
}

void VxPObjectText::setText(const std::string& text)
{
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kLabelTag)))
        label->setString(text);
}

void VxPObjectText::setGlobalZOrder(float globalZOrder)
{
    VxPObject::setGlobalZOrder(globalZOrder);
    // The label's own children sit one level below this node's children, so they are given the
    // order directly.
    if (engine::Node* label = getChildByTag(kLabelTag)) {
        for (engine::Node* node : label->getChildren())
            node->setGlobalZOrder(globalZOrder);
    }
}
