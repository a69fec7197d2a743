#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// An icon that always faces the camera.
class VxModelComponentBillboardIcon : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentBillboardIcon)

public:
    explicit VxModelComponentBillboardIcon(const std::string& name) : VxModelComponent(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentBillboardIcon();
