#pragma once

#include "core/attributes/VxBaseAttributePoint.h"

// A 2D point setting: positions, offsets, scales. "value" and
// "variableValue" are stored as arrays of exactly 2 numbers.
class VxAttributePoint : public VxBaseAttributePoint {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributePoint(const std::string& name, VxModel* model, int variable = 0);

protected:
    VxAttributePoint(const std::string& name, VxModel* model, const VxAttributePoint& source);
};
