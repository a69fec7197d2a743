#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxBaseModelObjectLockButton.h"

#include <memory>
#include <string>

// A button that shows and opens a locked item.
class VxModelObjectLockButton : public VxBaseModelObjectLockButton {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLockButton)

public:
    explicit VxModelObjectLockButton(const std::string& name) : VxBaseModelObjectLockButton(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLockButton();
