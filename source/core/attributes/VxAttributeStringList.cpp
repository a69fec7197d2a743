/*
 * Adds only its own class identity to the plain text attribute; limit, storage and change notices
 * are all inherited from VxAttributeString.
 */
#include "core/attributes/VxAttributeStringList.h"

VxAttributeStringList::VxAttributeStringList(const std::string& name, VxModel* model) : VxAttributeString(name, model)
{
}

VxAttributeStringList::VxAttributeStringList(const std::string& name, VxModel* model,
                                             const VxAttributeStringList& source)
    : VxAttributeString(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeStringList, "VxAttributeStringList")
