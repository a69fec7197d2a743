#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectButton.h"

#include <memory>
#include <string>

// A button that buys an item with collected coins.
class VxModelObjectButtonPurchase : public VxModelObjectButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonPurchase)

public:
    explicit VxModelObjectButtonPurchase(const std::string& name) : VxModelObjectButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonPurchase();
