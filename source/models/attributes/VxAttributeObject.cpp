/*
 * Instantiates the 2D object reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeObject.h"

template class VxBaseAttributeModel<VxModelObject>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeObject, "VxAttributeObject")
