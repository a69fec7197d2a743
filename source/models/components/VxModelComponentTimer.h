#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Sends signals at intervals.
class VxModelComponentTimer : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTimer)

public:
    explicit VxModelComponentTimer(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTimer();
