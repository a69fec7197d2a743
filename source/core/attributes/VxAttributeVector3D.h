#pragma once

#include "core/attributes/VxBaseAttributeVector3D.h"

// A 3D vector setting: entity positions, rotations and scales.
// "value" and "variableValue" are stored as arrays of exactly 3 numbers.
class VxAttributeVector3D : public VxBaseAttributeVector3D {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeVector3D(const std::string& name, VxModel* model, int variable = 0);

protected:
    VxAttributeVector3D(const std::string& name, VxModel* model, const VxAttributeVector3D& source);
};
