#pragma once

#include "core/VxModelIdentity.h"
#include "models/buttons/VxBaseModelObjectButtonCharacterUnlock.h"

#include <memory>
#include <string>

// A button that unlocks one character.
class VxModelObjectButtonCharacterUnlock : public VxBaseModelObjectButtonCharacterUnlock {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectButtonCharacterUnlock)

public:
    explicit VxModelObjectButtonCharacterUnlock(const std::string& name) : VxBaseModelObjectButtonCharacterUnlock(name)
    {
    }
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectButtonCharacterUnlock();
