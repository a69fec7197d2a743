#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// A 3D text label.
class VxModelEntityLabel : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityLabel)

public:
    explicit VxModelEntityLabel(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityLabel();
