#include "models/objects/VxModelObjectGroup.h"

VX_DEFINE_MODEL_IDENTITY(VxModelObjectGroup, VxModelObject)

// A group copy takes none of the children, however deep the clone.
std::shared_ptr<VxModel> VxModelObjectGroup::clone(bool, bool registerCopy)
{
    std::shared_ptr<VxModel> copy = createModelCopy(*this);
    if (registerCopy) {
        registerCloneOf(copy, *this);
    }
    return copy;
}

std::shared_ptr<VxModel> createVxModelObjectGroup()
{
    return adoptModel(new VxModelObjectGroup("My Group Layer"));
}
