#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectButtonUrl.h"

#include <memory>
#include <string>

// A button that opens a social-network page.
class VxModelObjectButtonFacebook : public VxModelObjectButtonUrl {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonFacebook)

public:
    explicit VxModelObjectButtonFacebook(const std::string& name) : VxModelObjectButtonUrl(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonFacebook();
