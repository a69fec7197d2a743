/*
 * Defines the identity VxModelCompound declares, naming VxModel rather than its direct C++ base,
 * VxBaseModelCompound.
 */
#include "core/VxModelCompound.h"

VX_DEFINE_MODEL_CLASS(VxModelCompound, VxModel)
