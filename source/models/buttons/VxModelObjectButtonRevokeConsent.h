#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that withdraws the player's consent to ads.
class VxModelObjectButtonRevokeConsent : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonRevokeConsent)

public:
    explicit VxModelObjectButtonRevokeConsent(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonRevokeConsent();
