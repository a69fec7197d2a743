/*
 * Gives the valueless attribute its two constructors, both forwarding to the base, and the
 * identity methods the macro generates.
 */
#include "core/attributes/VxAttribute.h"

VxAttribute::VxAttribute(const std::string& name, VxModel* model, int variable) : VxBaseAttribute(name, model, variable)
{
}

VxAttribute::VxAttribute(const std::string& name, VxModel* model, const VxBaseAttribute& source)
    : VxBaseAttribute(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttribute, "VxAttribute")
