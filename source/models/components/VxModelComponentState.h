#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A state machine of an entity.
class VxModelComponentState : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentState)

public:
    explicit VxModelComponentState(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentState();
