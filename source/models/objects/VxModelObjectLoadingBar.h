#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

// The loading bar of the loading screen.
class VxModelObjectLoadingBar : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectLoadingBar)

public:
    explicit VxModelObjectLoadingBar(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectLoadingBar();
