#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Moves an entity along the level path.
class VxModelComponentLevelPath : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLevelPath)

public:
    explicit VxModelComponentLevelPath(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLevelPath();
