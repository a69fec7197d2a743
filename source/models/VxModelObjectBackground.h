#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// A parallax background layer.
class VxModelObjectBackground : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectBackground)

public:
    explicit VxModelObjectBackground(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectBackground();
