/*
 * Gives a shape attribute a polygon of its own and later drops that polygon from the model store.
 * The caller must save the old value before the connections pass, because the release compares it
 * with the current one.
 */
#include "models/components/VxOwnPolygon.h"

#include "core/VxModelController.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/resources/VxModelPolygon.h"

void referToNewPolygon(VxAttributeShape& shape)
{
    shape.setValue(std::static_pointer_cast<VxModelPolygon>(createVxModelPolygon()), false);
}

void releaseReplacedPolygon(const VxAttributeShape* shape, const std::shared_ptr<VxModelPolygon>& before)
{
    if (shape && before && shape->value() != before) {
        VxModelController::getInstance()->removeModel(before);
    }
}
