#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentMove.h"

#include <memory>
#include <string>

// The advanced move action of a 2D asset.
class VxModelComponentMove : public VxBaseModelComponentMove {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMove)

public:
    explicit VxModelComponentMove(const std::string& name) : VxBaseModelComponentMove(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMove();
