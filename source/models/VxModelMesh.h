#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A 3D mesh resource.
class VxModelMesh : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelMesh)

public:
    explicit VxModelMesh(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelMesh();
