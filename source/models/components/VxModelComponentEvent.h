#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Sends and receives game events.
class VxModelComponentEvent : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentEvent)

public:
    explicit VxModelComponentEvent(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentEvent();
