#pragma once

#include "player/interface/VxPObjectButton.h"

// An on/off toggle. Each touch down flips it and reports the new state to
// the input controller (code 11 on, 12 off); the state is kept by model in
// the shared switch-state table, so a rebuilt screen shows each switch as
// it was left. A switch starts on.
class VxPObjectButtonSwitch : public VxPObjectButton {
public:
    static VxPObjectButtonSwitch* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    // Negates every stored switch state.
    static void toggleSwitchStates();

    // Takes the stored state of the model, when there is one.
    void setModel(const std::shared_ptr<VxModelObjectButton>& model) override;
    // Flips the switch: no press callback, but the click sound.
    void selected() override;
    // The release sound; no release callback.
    void unselected() override;
    // A switch acts on touch down only.
    void activate() override {}

    bool isSwitchedOn() const { return m_switchedOn; }

protected:
    VxPObjectButtonSwitch() = default;

private:
    bool m_switchedOn = true;
};
