#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A gate of a 2D world that opens on a condition.
class VxModelObjectGatekeeper : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectGatekeeper)

public:
    explicit VxModelObjectGatekeeper(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectGatekeeper();
