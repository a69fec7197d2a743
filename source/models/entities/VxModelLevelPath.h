#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// The endless path of a 3D level.
class VxModelLevelPath : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelPath)

public:
    explicit VxModelLevelPath(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelPath();
