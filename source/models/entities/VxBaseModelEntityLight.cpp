#include "models/entities/VxBaseModelEntityLight.h"

VX_DEFINE_MODEL_CLASS(VxBaseModelEntityLight, VxModelEntity)
