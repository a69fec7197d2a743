#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelObject.h"

#include <memory>
#include <string>

// An image object: the base of every button.
class VxModelObjectImage : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectImage)

public:
    explicit VxModelObjectImage(const std::string& name) : VxModelObject(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectImage();
