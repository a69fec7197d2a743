/*
 * Defines VxModelObjectEntityProxy as a VxModelObjectAsset and supplies its factory function.
 */
#include "models/VxModelObjectEntityProxy.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectEntityProxy, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectEntityProxy()
{
    return adoptModel(new VxModelObjectEntityProxy(""));
}
