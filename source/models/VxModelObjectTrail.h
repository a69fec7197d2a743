#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A trail drawn behind a moving object.
class VxModelObjectTrail : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectTrail)

public:
    explicit VxModelObjectTrail(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectTrail();
