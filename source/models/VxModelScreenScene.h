#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelScreen.h"

#include <memory>
#include <string>

// A 2D world screen.
class VxModelScreenScene : public VxModelScreen {
    VX_DECLARE_MODEL_IDENTITY(VxModelScreenScene)

public:
    explicit VxModelScreenScene(const std::string& name) : VxModelScreen(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScreenScene();
