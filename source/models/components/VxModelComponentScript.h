#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A component run by a game script.
class VxModelComponentScript : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentScript)

public:
    explicit VxModelComponentScript(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentScript();
