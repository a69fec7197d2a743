#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that mutes or unmutes sound. Its two pictures are the button's
// "Image" and "Image Selected" under the names "Sound is ON" and "Sound is
// OFF": the picture while sound is on and while it is off.
class VxModelObjectButtonSoundControl : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonSoundControl)

public:
    explicit VxModelObjectButtonSoundControl(const std::string& name);
    VxModelObjectButtonSoundControl(const VxModelObjectButtonSoundControl& source);
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonSoundControl();
