#include "models/components/VxModelComponentPhysics3D.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPhysics3D, VxModelComponentShape)

std::shared_ptr<VxModel> createVxModelComponentPhysics3D()
{
    return adoptModel(new VxModelComponentPhysics3D("Physics"));
}
