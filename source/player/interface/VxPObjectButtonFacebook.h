#pragma once

#include "player/interface/VxPObjectButton.h"

// A button that opens a social-network page, its "Facebook URL" and
// "Facebook ID", through the platform services. Pressing it does nothing
// else: no release sound, no interval hiding, no script callback and no
// action.
class VxPObjectButtonFacebook : public VxPObjectButton {
public:
    static VxPObjectButtonFacebook* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    void activate() override;

protected:
    VxPObjectButtonFacebook() = default;
};
