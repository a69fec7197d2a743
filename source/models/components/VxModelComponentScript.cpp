#include "models/components/VxModelComponentScript.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentScript, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentScript()
{
    return adoptModel(new VxModelComponentScript("Script"));
}
