/*
 * Builds the flag attribute on the shared fundamental template, passing 0 as the base's variable
 * argument because its own constructor takes none.
 */
#include "core/attributes/VxAttributeBool.h"

VxAttributeBool::VxAttributeBool(const std::string& name, VxModel* model)
    : VxBaseAttributeFundamental<bool>(name, model, 0)
{
}

VxAttributeBool::VxAttributeBool(const std::string& name, VxModel* model, const VxAttributeBool& source)
    : VxBaseAttributeFundamental<bool>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeBool, "VxAttributeBool")
