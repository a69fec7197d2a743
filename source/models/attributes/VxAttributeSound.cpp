/*
 * Instantiates the sound reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeSound.h"

template class VxBaseAttributeModel<VxModelSound>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeSound, "VxAttributeSound")
