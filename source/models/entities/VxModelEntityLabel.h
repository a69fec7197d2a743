#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

class VxModelObjectLabel;

// A text label placed in a 3D scene. It has only the entity attributes: its
// text and style are those of its label object child.
class VxModelEntityLabel : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityLabel)

public:
    explicit VxModelEntityLabel(const std::string& name) : VxModelEntity(name) {}

    // The first child that is exactly a label object, or empty.
    std::shared_ptr<VxModelObjectLabel> labelObject() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityLabel();
