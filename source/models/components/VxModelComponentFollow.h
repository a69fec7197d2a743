#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Makes an entity follow another.
class VxModelComponentFollow : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentFollow)

public:
    explicit VxModelComponentFollow(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentFollow();
