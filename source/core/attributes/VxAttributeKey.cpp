/*
 * Reuses the integer attribute whole, with the variable argument fixed at 0, and adds only its own
 * identity.
 */
#include "core/attributes/VxAttributeKey.h"

VxAttributeKey::VxAttributeKey(const std::string& name, VxModel* model) : VxAttributeInt(name, model, 0) {}

VxAttributeKey::VxAttributeKey(const std::string& name, VxModel* model, const VxAttributeKey& source)
    : VxAttributeInt(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeKey, "VxAttributeKey")
