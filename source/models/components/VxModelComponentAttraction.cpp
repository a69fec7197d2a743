#include "models/components/VxModelComponentAttraction.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAttraction, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAttraction()
{
    return adoptModel(new VxModelComponentAttraction("Attraction"));
}
