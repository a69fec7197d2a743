#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentCharacterGameplaySettings.h"

#include <memory>
#include <string>

// The movement settings of a 2D character, read by the 2D world when it sets
// the character up.
class VxModelComponentCharacterGameplaySettings : public VxBaseModelComponentCharacterGameplaySettings {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCharacterGameplaySettings)

public:
    explicit VxModelComponentCharacterGameplaySettings(const std::string& name)
        : VxBaseModelComponentCharacterGameplaySettings(name)
    {
    }
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCharacterGameplaySettings();
