#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// An object that moves other objects.
class VxModelObjectManipulator : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectManipulator)

public:
    explicit VxModelObjectManipulator(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectManipulator();
