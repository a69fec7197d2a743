#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <memory>
#include <string>

// A collision shape made of polygons.
class VxModelPolygon : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxModelPolygon)

public:
    explicit VxModelPolygon(const std::string& name) : VxModel(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelPolygon();
