#pragma once

#include "core/attributes/VxBaseAttributeFundamental.h"

// A 32-bit float setting; "value" and "variableValue" are stored as float32
// and read from any MessagePack number.
class VxAttributeFloat : public VxBaseAttributeFundamental<float> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeFloat(const std::string& name, VxModel* model, int variable = 0);

    // The value plus a uniform random variation within the variable value:
    // value + (r / 32767 * 2 - 1) * variableValue, one draw per call.
    float randomValue() const;

protected:
    VxAttributeFloat(const std::string& name, VxModel* model, const VxAttributeFloat& source);
};
