/*
 * Forwards to the 2D point base the caller's variable argument, or the source attribute when
 * cloning, and adds the identity methods.
 */
#include "core/attributes/VxAttributePoint.h"

VxAttributePoint::VxAttributePoint(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributePoint(name, model, variable)
{
}

VxAttributePoint::VxAttributePoint(const std::string& name, VxModel* model, const VxAttributePoint& source)
    : VxBaseAttributePoint(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributePoint, "VxAttributePoint")
