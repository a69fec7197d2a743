/*
 * Both constructors forward to the colour base, and the macro adds the identity methods that name
 * and clone this class.
 */
#include "core/attributes/VxAttributeColor.h"

VxAttributeColor::VxAttributeColor(const std::string& name, VxModel* model) : VxBaseAttributeColor(name, model) {}

VxAttributeColor::VxAttributeColor(const std::string& name, VxModel* model, const VxAttributeColor& source)
    : VxBaseAttributeColor(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeColor, "VxAttributeColor")
