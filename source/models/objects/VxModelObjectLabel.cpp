/*
 * Defines the label's model identity and a factory naming it "Untitled".
 */
#include "models/objects/VxModelObjectLabel.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectLabel, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectLabel()
{
    return adoptModel(new VxModelObjectLabel("Untitled"));
}
