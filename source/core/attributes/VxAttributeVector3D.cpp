/*
 * Gives the shared 3D vector base a concrete class identity; both constructors only forward their
 * arguments, so behaviour comes from the base.
 */
#include "core/attributes/VxAttributeVector3D.h"

VxAttributeVector3D::VxAttributeVector3D(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeVector3D(name, model, variable)
{
}

VxAttributeVector3D::VxAttributeVector3D(const std::string& name, VxModel* model, const VxAttributeVector3D& source)
    : VxBaseAttributeVector3D(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeVector3D, "VxAttributeVector3D")
