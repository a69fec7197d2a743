/*
 * Defines the image object's identity and two factories, the plain one passing "Image" to the
 * named one.
 */
#include "models/objects/VxModelObjectImage.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectImage, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectImage()
{
    return createVxModelObjectImageWithName("Image");
}

std::shared_ptr<VxModel> createVxModelObjectImageWithName(const std::string& name)
{
    return adoptModel(new VxModelObjectImage(name));
}
