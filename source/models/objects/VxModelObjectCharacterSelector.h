#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectCharacterSelector.h"

#include <memory>
#include <string>

// The character selection of an interface screen.
class VxModelObjectCharacterSelector : public VxBaseModelObjectCharacterSelector {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectCharacterSelector)

public:
    explicit VxModelObjectCharacterSelector(const std::string& name) : VxBaseModelObjectCharacterSelector(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectCharacterSelector();
