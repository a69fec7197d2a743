#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Moves an entity with the keyboard.
class VxModelComponentKeyMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyMove)

public:
    explicit VxModelComponentKeyMove(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyMove();
