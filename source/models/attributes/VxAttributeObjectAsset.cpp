/*
 * Instantiates the asset object reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeObjectAsset.h"

template class VxBaseAttributeModel<VxModelObjectAsset>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeObjectAsset, "VxAttributeObjectAsset")
