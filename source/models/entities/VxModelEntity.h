#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// The base of the 3D entity models.
class VxModelEntity : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntity)

public:
    explicit VxModelEntity(const std::string& name) : VxModel(name) {}
};
