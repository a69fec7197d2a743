#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A button of the game's interface.
class VxModelComponentUIButton : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentUIButton)

public:
    explicit VxModelComponentUIButton(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentUIButton();
