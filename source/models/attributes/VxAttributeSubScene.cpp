/*
 * Instantiates the sub-scene reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeSubScene.h"

template class VxBaseAttributeModel<VxModelSubScene>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeSubScene, "VxAttributeSubScene")
