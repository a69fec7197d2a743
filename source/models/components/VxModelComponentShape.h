#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The collision shape of a 3D entity: the base of collision and physics.
class VxModelComponentShape : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentShape)

public:
    explicit VxModelComponentShape(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentShape();
