#pragma once

#include "components/VxGraphComponent.h"
#include "player/interface/VxPObjectTouchHandler.h"

namespace engine {
class Node;
} // namespace engine

// A press signalled by the screen ("UI Buttons" "kScreen": any touch) or by
// a named button control of the interface screen (any other text but
// "kNone": the name is the text after its first "-"), reported through the
// input controller's action codes 11 and 12. "Enabled" gates it; unlinked,
// it acts as a setting.
class VxComponentUIButton : public VxGraphComponent, public VxPObjectTouchHandler {
public:
    // Unbinds from the current input controller, if any (making none).
    ~VxComponentUIButton() override;

    void setModel(std::shared_ptr<VxModelComponent> model) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    // Whether the node is the button control this component watches.
    bool isWatchedButton(const engine::Node* node) const;
    void buttonPressed(engine::Node* node);
    void buttonReleased(engine::Node* node);

    bool inputEnabled_ = false;
};
