#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// The settings of one platform service kit.
class VxModelSdk : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelSdk)

public:
    explicit VxModelSdk(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSdk();
