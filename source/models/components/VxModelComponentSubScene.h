#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// Shows a sub-scene.
class VxModelComponentSubScene : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSubScene)

public:
    explicit VxModelComponentSubScene(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSubScene();
