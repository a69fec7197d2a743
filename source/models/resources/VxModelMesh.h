#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelMesh.h"

#include <memory>
#include <string>

// A 3D mesh file.
class VxModelMesh : public VxBaseModelMesh {
    VX_DECLARE_MODEL_IDENTITY(VxModelMesh)

public:
    explicit VxModelMesh(const std::string& name) : VxBaseModelMesh(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelMesh();
