#pragma once

#include "player/interface/VxPObjectButton.h"

// A button that opens its "URL" through the platform services. Pressing it
// does nothing else: no release sound, no interval hiding, no script
// callback and no action.
class VxPObjectButtonUrl : public VxPObjectButton {
public:
    static VxPObjectButtonUrl* create(engine::Node* normal, engine::Node* pressed, engine::Node* disabled);

    void activate() override;

protected:
    VxPObjectButtonUrl() = default;
};
