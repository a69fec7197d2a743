#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Maps a 2D object's movement to its rotation.
class VxModelComponentRotationMapper : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentRotationMapper)

public:
    explicit VxModelComponentRotationMapper(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentRotationMapper();
