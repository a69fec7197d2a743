#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that mutes or unmutes sound.
class VxModelObjectButtonSoundControl : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonSoundControl)

public:
    explicit VxModelObjectButtonSoundControl(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonSoundControl();
