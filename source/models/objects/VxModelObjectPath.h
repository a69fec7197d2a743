#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectPath.h"

#include <memory>
#include <string>

// A path that objects of a 2D world follow: the polyline of its generated base.
class VxModelObjectPath : public VxBaseModelObjectPath {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectPath)

public:
    explicit VxModelObjectPath(const std::string& name) : VxBaseModelObjectPath(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectPath();
