#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectImage.h"

#include <memory>
#include <string>

// An image object: a picture on a screen, and the base of every button.
class VxModelObjectImage : public VxBaseModelObjectImage {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectImage)

public:
    explicit VxModelObjectImage(const std::string& name) : VxBaseModelObjectImage(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectImage();
// A new model with that name, not registered.
std::shared_ptr<VxModel> createVxModelObjectImageWithName(const std::string& name);
