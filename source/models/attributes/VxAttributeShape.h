/*
 * Makes a concrete attribute class of the collision shape reference; the value handling and the
 * cloning come from the base.
 */
#pragma once

#include "models/attributes/VxBaseAttributeShape.h"

#include <string>

// The collision shape reference of assets and objects.
class VxAttributeShape : public VxBaseAttributeShape {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeShape(const std::string& name, VxModel* model) : VxBaseAttributeShape(name, model) {}

protected:
    // The base constructor refers the copy to a clone, so the two attributes do not share one
    // polygon.
    VxAttributeShape(const std::string& name, VxModel* model, const VxAttributeShape& source)
        : VxBaseAttributeShape(name, model, source)
    {
    }
};
