#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Links the signals of two entities.
class VxModelComponentLinker : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLinker)

public:
    explicit VxModelComponentLinker(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLinker();
