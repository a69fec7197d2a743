#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectUnlocker.h"

#include <memory>
#include <string>

// An invisible object that unlocks characters or locked buttons when its
// interface screen is built.
class VxModelObjectUnlocker : public VxBaseModelObjectUnlocker {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectUnlocker)

public:
    explicit VxModelObjectUnlocker(const std::string& name) : VxBaseModelObjectUnlocker(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectUnlocker();
