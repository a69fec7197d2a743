/*
 * Defines the path object's identity and a factory naming it "Path".
 */
#include "models/objects/VxModelObjectPath.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectPath, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectPath()
{
    return adoptModel(new VxModelObjectPath("Path"));
}
