#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Converts a signal from one type to another.
class VxModelComponentConverter : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentConverter)

public:
    explicit VxModelComponentConverter(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentConverter();
