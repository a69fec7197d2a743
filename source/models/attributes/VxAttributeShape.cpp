/*
 * Instantiates the polygon reference template behind collision shapes and defines the shape
 * attribute's identity.
 */
#include "models/attributes/VxAttributeShape.h"

template class VxBaseAttributeModel<VxModelPolygon>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeShape, "VxAttributeShape")
