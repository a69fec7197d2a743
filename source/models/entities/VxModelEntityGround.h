#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// The ground plane of a 3D scene.
class VxModelEntityGround : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityGround)

public:
    explicit VxModelEntityGround(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityGround();
