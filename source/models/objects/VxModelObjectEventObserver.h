#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectEventObserver.h"

#include <memory>
#include <string>

// An object that reacts to game events.
class VxModelObjectEventObserver : public VxBaseModelObjectEventObserver {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectEventObserver)

public:
    explicit VxModelObjectEventObserver(const std::string& name) : VxBaseModelObjectEventObserver(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectEventObserver();
