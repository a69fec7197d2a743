/*
 * Defines VxModelObjectManipulator as a VxModelObject and supplies its factory function.
 */
#include "models/VxModelObjectManipulator.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectManipulator, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectManipulator()
{
    return adoptModel(new VxModelObjectManipulator(""));
}
