/*
 * Binds the fundamental-value base to std::uint32_t and gives it a class identity; both
 * constructors just forward to that base.
 */
#include "core/attributes/VxAttributeUInt.h"

VxAttributeUInt::VxAttributeUInt(const std::string& name, VxModel* model)
    : VxBaseAttributeFundamental<std::uint32_t>(name, model, 0)
{
}

VxAttributeUInt::VxAttributeUInt(const std::string& name, VxModel* model, const VxAttributeUInt& source)
    : VxBaseAttributeFundamental<std::uint32_t>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeUInt, "VxAttributeUInt")
