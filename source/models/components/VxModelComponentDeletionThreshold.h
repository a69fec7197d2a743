#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The distances at which a 2D world deletes objects.
class VxModelComponentDeletionThreshold : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDeletionThreshold)

public:
    explicit VxModelComponentDeletionThreshold(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDeletionThreshold();
