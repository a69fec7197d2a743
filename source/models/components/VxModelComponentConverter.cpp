#include "models/components/VxModelComponentConverter.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentConverter, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentConverter()
{
    return adoptModel(new VxModelComponentConverter("Converter"));
}
