#pragma once

#include "core/attributes/VxBaseAttributeFundamental.h"

// A 64-bit float setting, stored as float64 and read from any MessagePack number.
class VxAttributeDouble : public VxBaseAttributeFundamental<double> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeDouble(const std::string& name, VxModel* model, int variable = 0);

protected:
    VxAttributeDouble(const std::string& name, VxModel* model, const VxAttributeDouble& source);
};
