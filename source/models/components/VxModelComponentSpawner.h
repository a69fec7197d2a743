#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Spawns copies of a 2D object.
class VxModelComponentSpawner : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSpawner)

public:
    explicit VxModelComponentSpawner(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSpawner();
