/*
 * Instantiates the asset entity reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeEntityAsset.h"

template class VxBaseAttributeModel<VxModelEntityAsset>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeEntityAsset, "VxAttributeEntityAsset")
