#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

// A 3D entity that links two others.
class VxModelEntityLinker : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityLinker)

public:
    explicit VxModelEntityLinker(const std::string& name) : VxModelEntity(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityLinker();
