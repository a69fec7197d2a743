#include "models/components/VxBaseModelComponentParticles.h"

VX_DEFINE_MODEL_CLASS(VxBaseModelComponentParticles, VxModelComponent)
