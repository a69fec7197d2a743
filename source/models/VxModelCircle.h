#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelPolygon.h"

#include <memory>
#include <string>

// A circular collision shape.
class VxModelCircle : public VxModelPolygon {
    VX_DECLARE_MODEL_IDENTITY(VxModelCircle)

public:
    explicit VxModelCircle(const std::string& name) : VxModelPolygon(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelCircle();
