#include "models/entities/VxModelEntity.h"

VX_DEFINE_MODEL_CLASS(VxModelEntity, VxModel)
