/*
 * Defines the 2D object's identity and a creator that names it Untitled.
 */
#include "models/VxModelObject.h"

VX_DEFINE_MODEL_CLASS(VxModelObject, VxModelCompound)

std::shared_ptr<VxModel> createVxModelObject()
{
    return adoptModel(new VxModelObject("Untitled"));
}
