#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A group of components.
class VxModelComponentGroup : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentGroup)

public:
    explicit VxModelComponentGroup(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentGroup();
