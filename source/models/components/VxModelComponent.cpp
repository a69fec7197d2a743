#include "models/components/VxModelComponent.h"

VX_DEFINE_MODEL_CLASS(VxModelComponent, VxModel)
