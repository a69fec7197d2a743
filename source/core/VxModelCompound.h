#pragma once

#include "core/VxBaseModelCompound.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// The base of the models that own a mixed set of children: assets, 2D
// objects, screens, 3D scenes and navigation nodes.
class VxModelCompound : public VxBaseModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelCompound)

public:
    explicit VxModelCompound(const std::string& name) : VxBaseModelCompound(name) {}
};
