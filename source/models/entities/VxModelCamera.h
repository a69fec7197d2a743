#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// A camera of a 3D scene.
class VxModelCamera : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelCamera)

public:
    explicit VxModelCamera(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelCamera();
