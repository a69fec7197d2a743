#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelAtlas.h"

#include <memory>
#include <string>

// A texture atlas.
class VxModelAtlas : public VxBaseModelAtlas {
    VX_DECLARE_MODEL_IDENTITY(VxModelAtlas)

public:
    explicit VxModelAtlas(const std::string& name) : VxBaseModelAtlas(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAtlas();
