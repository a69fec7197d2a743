#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentUIButton.h"

#include <memory>
#include <string>

// A button of the game's interface: its component signals when the button
// is pressed and released.
class VxModelComponentUIButton : public VxBaseModelComponentUIButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentUIButton)

public:
    explicit VxModelComponentUIButton(const std::string& name) : VxBaseModelComponentUIButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentUIButton();
