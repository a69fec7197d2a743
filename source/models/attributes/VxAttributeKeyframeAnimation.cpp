/*
 * Instantiates the keyframe animation reference template, declared extern in the header, and
 * defines its identity.
 */
#include "models/attributes/VxAttributeKeyframeAnimation.h"

template class VxBaseAttributeModel<VxModelKeyframeAnimation>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeKeyframeAnimation, "VxAttributeKeyframeAnimation")
