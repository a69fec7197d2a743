#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxBaseModelScene.h"

#include <memory>
#include <string>

// A 3D scene.
class VxModelScene : public VxBaseModelScene {
    VX_DECLARE_MODEL_IDENTITY(VxModelScene)

public:
    explicit VxModelScene(const std::string& name) : VxBaseModelScene(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScene();
