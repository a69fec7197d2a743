#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// A trail drawn behind a moving entity.
class VxModelComponentTrail : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTrail)

public:
    explicit VxModelComponentTrail(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTrail();
