#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The 2D gameplay settings of a character.
class VxModelComponentCharacterGameplaySettings : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCharacterGameplaySettings)

public:
    explicit VxModelComponentCharacterGameplaySettings(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCharacterGameplaySettings();
