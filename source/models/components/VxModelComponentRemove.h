#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Removes its entity.
class VxModelComponentRemove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentRemove)

public:
    explicit VxModelComponentRemove(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentRemove();
