/*
 * Instantiates the entity reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeEntity.h"

template class VxBaseAttributeModel<VxModelEntity>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeEntity, "VxAttributeEntity")
