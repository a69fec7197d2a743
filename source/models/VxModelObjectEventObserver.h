#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// An object that reacts to game events.
class VxModelObjectEventObserver : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectEventObserver)

public:
    explicit VxModelObjectEventObserver(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectEventObserver();
