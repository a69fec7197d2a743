#pragma once

#include "core/attributes/VxBaseAttributeFundamental.h"

// A 32-bit unsigned integer setting, stored as a positive MessagePack integer.
class VxAttributeUInt : public VxBaseAttributeFundamental<std::uint32_t> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeUInt(const std::string& name, VxModel* model);

protected:
    VxAttributeUInt(const std::string& name, VxModel* model, const VxAttributeUInt& source);
};
