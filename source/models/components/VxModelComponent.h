#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponent.h"

#include <string>

// The base of every behaviour component model. No model file names it:
// every concrete component model derives from it.
class VxModelComponent : public VxBaseModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponent)

public:
    explicit VxModelComponent(const std::string& name) : VxBaseModelComponent(name) {}
};
