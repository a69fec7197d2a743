/*
 * Defines VxModelObjectImage as a VxModelObject; the factory names it "Image".
 */
#include "models/VxModelObjectImage.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectImage, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectImage()
{
    return adoptModel(new VxModelObjectImage("Image"));
}
