#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// An interface screen.
class VxModelScreen : public VxModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelScreen)

public:
    explicit VxModelScreen(const std::string& name) : VxModelCompound(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScreen();
