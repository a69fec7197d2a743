#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// An object that unlocks items when reached.
class VxModelObjectUnlocker : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectUnlocker)

public:
    explicit VxModelObjectUnlocker(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectUnlocker();
