#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// A border of a 3D level path.
class VxModelLevelBorder : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelBorder)

public:
    explicit VxModelLevelBorder(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelBorder();
