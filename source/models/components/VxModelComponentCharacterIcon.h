#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The icons of a selectable character.
class VxModelComponentCharacterIcon : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCharacterIcon)

public:
    explicit VxModelComponentCharacterIcon(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCharacterIcon();
