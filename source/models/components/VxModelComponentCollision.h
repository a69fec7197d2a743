#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponentShape.h"

#include <memory>
#include <string>

// Signals when entities collide.
class VxModelComponentCollision : public VxModelComponentShape {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCollision)

public:
    explicit VxModelComponentCollision(const std::string& name) : VxModelComponentShape(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCollision();
