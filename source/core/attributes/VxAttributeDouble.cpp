/*
 * Double setting over the shared fundamental template; the caller's variable argument goes to the
 * base unchanged, and a clone hands over its source instead.
 */
#include "core/attributes/VxAttributeDouble.h"

VxAttributeDouble::VxAttributeDouble(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeFundamental<double>(name, model, variable)
{
}

VxAttributeDouble::VxAttributeDouble(const std::string& name, VxModel* model, const VxAttributeDouble& source)
    : VxBaseAttributeFundamental<double>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeDouble, "VxAttributeDouble")
