#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObjectAsset.h"

#include <memory>
#include <string>

// A mirror of a 2D world.
class VxModelObjectMirror : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectMirror)

public:
    explicit VxModelObjectMirror(const std::string& name) : VxModelObjectAsset(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectMirror();
