#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A 3D scene.
class VxModelScene : public VxModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelScene)

public:
    explicit VxModelScene(const std::string& name) : VxModelCompound(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScene();
