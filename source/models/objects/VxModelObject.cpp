/*
 * Supplies the plain defaults of an object: no frame source, no collision shape, and false and
 * zero for the kind queries.
 */
#include "models/objects/VxModelObject.h"

#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelObject, VxModelCompound)

std::shared_ptr<VxModel> createVxModelObject()
{
    return adoptModel(new VxModelObject("Untitled"));
}

std::shared_ptr<VxModel> VxModelObject::frameSource() const
{
    return nullptr;
}

std::shared_ptr<VxModel> VxModelObject::collisionShape() const
{
    return nullptr;
}

engine::Size VxModelObject::contentSize(float time) const
{
    // A frame source that is missing or is not a sprite container leaves the size at 100 x 100,
    // whatever the time.
    if (std::shared_ptr<VxModelSpriteContainer> container = modelCast<VxModelSpriteContainer>(frameSource())) {
        return container->sourceSizeAtTime(time);
    }
    return engine::Size(100, 100);
}

bool VxModelObject::kindQueryFlag() const
{
    return false;
}

float VxModelObject::kindQueryValue() const
{
    return 0.0f;
}
