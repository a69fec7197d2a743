/*
 * Reports presses from one of two sources, chosen by a setting when the model arrives. For the
 * screen it registers for touches; for a named button it binds two callbacks in the input
 * controller, which hand over the node concerned, and each is checked against the wanted name.
 * Both sources end in the same "Pressed" and "Released" signals.
 */
#include "behaviours/input/VxComponentUIButton.h"

#include "core/VxModelCast.h"
#include "engine/scene/Node.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxObjectModelHolder.h"

namespace {

constexpr int kActionPressed = 11;
constexpr int kActionReleased = 12;

} // namespace

VxComponentUIButton::~VxComponentUIButton()
{
    // The bound callbacks capture this component, so they must be gone before it is.
    if (VxPInputController* controller = VxPInputController::currentInstance()) {
        controller->unbindComponent(this);
    }
}

void VxComponentUIButton::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const std::string mode = textSetting("UI Buttons");
    // Nothing is registered or bound in this mode, and the component stays disabled unless a
    // signal enables it.
    if (mode == "kNone") {
        return;
    }
    if (mode == "kScreen") {
        registerTouch(1);
    } else {
        VxPInputController* controller = VxPInputController::getInstance();
        controller->bindKey(kActionPressed, this, [this](engine::Node* node) { buttonPressed(node); });
        controller->bindKey(kActionReleased, this, [this](engine::Node* node) { buttonReleased(node); });
    }
    // When "Enabled" is linked the setting is ignored, and the gate stays closed until a signal
    // opens it.
    if (!isConnected("Enabled")) {
        inputEnabled_ = boolSetting("Enabled");
    }
}

void VxComponentUIButton::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (isPort(port, "Enabled")) {
        inputEnabled_ = value;
    }
}

bool VxComponentUIButton::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (!inputEnabled_) {
        return false;
    }
    sendBool("Pressed", true);
    return true;
}

void VxComponentUIButton::onTouchMoved(engine::Touch*, engine::Event*) {}

void VxComponentUIButton::onTouchEnded(engine::Touch*, engine::Event*)
{
    // The gate is not checked here, so a press already reported gets its release even if "Enabled"
    // turned false meanwhile.
    sendBool("Pressed", false);
    sendBool("Released", true);
}

bool VxComponentUIButton::isWatchedButton(const engine::Node* node) const
{
    if (!inputEnabled_ || node == nullptr) {
        return false;
    }
    // A node without a user object, or with one of another type, gives null and is not a match.
    const auto* holder = dynamic_cast<const VxObjectModelHolder*>(node->getUserObject());
    if (holder == nullptr || !modelCast<VxModelObjectButtonControl>(holder->objectModel())) {
        return false;
    }
    const std::string text = textSetting("UI Buttons");
    // Only the first dash splits, and the name ends at a line break: "7-Left-Up" followed by a
    // line break and more text gives "Left-Up". Text without a dash gives an empty name.
    const std::size_t dash = text.find('-');
    std::string name = dash != std::string::npos ? text.substr(dash + 1) : std::string();
    name = name.substr(0, name.find('\n'));
    return holder->objectModel()->name() == name;
}

void VxComponentUIButton::buttonPressed(engine::Node* node)
{
    if (isWatchedButton(node)) {
        sendBool("Pressed", true);
    }
}

void VxComponentUIButton::buttonReleased(engine::Node* node)
{
    if (isWatchedButton(node)) {
        sendBool("Pressed", false);
        sendBool("Released", true);
    }
}
