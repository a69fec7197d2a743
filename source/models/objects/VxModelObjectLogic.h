#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectLogic.h"

#include <memory>
#include <string>

// A logic object of a 2D world: the trigger of its generated base.
class VxModelObjectLogic : public VxBaseModelObjectLogic {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLogic)

public:
    explicit VxModelObjectLogic(const std::string& name) : VxBaseModelObjectLogic(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLogic();
