#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A link between two models of a scene.
class VxModelLinker : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelLinker)

public:
    explicit VxModelLinker(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLinker();
