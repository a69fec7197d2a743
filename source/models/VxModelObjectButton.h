#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectImage.h"

#include <memory>
#include <string>

// A navigation button of an interface screen.
class VxModelObjectButton : public VxModelObjectImage {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButton)

public:
    explicit VxModelObjectButton(const std::string& name) : VxModelObjectImage(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButton();
