/*
 * Creates label entities with an empty name and finds the text object by searching the children on
 * each call.
 */
#include "models/entities/VxModelEntityLabel.h"

#include "models/objects/VxModelObjectLabel.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityLabel, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityLabel()
{
    return adoptModel(new VxModelEntityLabel(""));
}

std::shared_ptr<VxModelObjectLabel> VxModelEntityLabel::labelObject() const
{
    return firstChildOfClass<VxModelObjectLabel>();
}
