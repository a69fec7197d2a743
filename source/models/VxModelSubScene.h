#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A scene embedded in another.
class VxModelSubScene : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSubScene)

public:
    explicit VxModelSubScene(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSubScene();
