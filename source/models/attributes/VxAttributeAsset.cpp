/*
 * Instantiates the asset reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeAsset.h"

template class VxBaseAttributeModel<VxModelAsset>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeAsset, "VxAttributeAsset")
