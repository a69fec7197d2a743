/*
 * Defines VxModelObjectMirror as a VxModelObjectAsset; the factory names it "Mirror".
 */
#include "models/VxModelObjectMirror.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectMirror, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectMirror()
{
    return adoptModel(new VxModelObjectMirror("Mirror"));
}
