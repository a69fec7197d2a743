/*
 * Defines the observer's model identity and a factory that names it "Event Observer".
 */
#include "models/objects/VxModelObjectEventObserver.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectEventObserver, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectEventObserver()
{
    return adoptModel(new VxModelObjectEventObserver("Event Observer"));
}
