#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Which score values are reset.
class VxModelComponentScore : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentScore)

public:
    explicit VxModelComponentScore(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentScore();
