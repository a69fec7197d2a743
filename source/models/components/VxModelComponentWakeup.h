#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// When a unit wakes up and goes to sleep.
class VxModelComponentWakeup : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentWakeup)

public:
    explicit VxModelComponentWakeup(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentWakeup();
