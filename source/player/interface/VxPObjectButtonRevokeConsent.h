#pragma once

#include "player/interface/VxPObjectButton.h"

// A button that passes the player's withdrawal of consent to personalised
// ads on to the ads manager; no sound and no action.
class VxPObjectButtonRevokeConsent : public VxPObjectButton {
public:
    static VxPObjectButtonRevokeConsent* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    void activate() override;

protected:
    VxPObjectButtonRevokeConsent() = default;
};
