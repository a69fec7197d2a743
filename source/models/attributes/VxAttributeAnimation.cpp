/*
 * Defines the attribute identity of the concrete 2D animation reference.
 */
#include "models/attributes/VxAttributeAnimation.h"

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeAnimation, "VxAttributeAnimation")
