#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButton.h"

#include <memory>
#include <string>

// An on/off switch button; its "Action" starts as
// "kInputControllerActionButton".
class VxModelObjectButtonSwitch : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonSwitch)

public:
    explicit VxModelObjectButtonSwitch(const std::string& name);
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonSwitch();
