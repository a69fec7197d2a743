#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxBaseModelObjectButtonPurchase.h"

#include <memory>
#include <string>

// A button that buys a power-up or the removal of advertising.
class VxModelObjectButtonPurchase : public VxBaseModelObjectButtonPurchase {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonPurchase)

public:
    explicit VxModelObjectButtonPurchase(const std::string& name) : VxBaseModelObjectButtonPurchase(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonPurchase();
