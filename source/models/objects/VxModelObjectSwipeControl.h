#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

// An on-screen swipe control.
class VxModelObjectSwipeControl : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectSwipeControl)

public:
    explicit VxModelObjectSwipeControl(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectSwipeControl();
