#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A texture atlas resource.
class VxModelAtlas : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelAtlas)

public:
    explicit VxModelAtlas(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAtlas();
