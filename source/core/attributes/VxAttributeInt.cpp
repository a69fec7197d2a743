/*
 * Signed 32-bit integer setting over the shared fundamental template; VxAttributeKey builds on
 * both constructors, so they must stay accessible to subclasses.
 */
#include "core/attributes/VxAttributeInt.h"

VxAttributeInt::VxAttributeInt(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeFundamental<std::int32_t>(name, model, variable)
{
}

VxAttributeInt::VxAttributeInt(const std::string& name, VxModel* model, const VxAttributeInt& source)
    : VxBaseAttributeFundamental<std::int32_t>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeInt, "VxAttributeInt")
