#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that opens a web address.
class VxModelObjectButtonUrl : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonUrl)

public:
    explicit VxModelObjectButtonUrl(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonUrl();
