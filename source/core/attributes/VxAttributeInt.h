#pragma once

#include "core/attributes/VxBaseAttributeFundamental.h"

// A 32-bit signed integer setting, stored as a MessagePack integer.
class VxAttributeInt : public VxBaseAttributeFundamental<std::int32_t> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeInt(const std::string& name, VxModel* model, int variable = 0);

protected:
    VxAttributeInt(const std::string& name, VxModel* model, const VxAttributeInt& source);
};
