#include "components/world3d/VxShapeSettings.h"

#include "core/VxModelController.h"
#include "models/components/VxModelComponentShape.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxCollisionShape.h"

void VxShapeSettings::read(const VxModelComponentShape& model)
{
    kind = model.collisionShape();
    position = model.position();
    rotation = quaternionFromRotation(model.rotation());
    scale = model.scale();
    mesh = model.collisionMesh();
}

btCollisionShape* VxShapeSettings::createShape(const VxEntityCc* entity) const
{
    if (entity == nullptr) {
        return nullptr;
    }
    engine::Vec3 worldScale;
    decomposeTransform(entity->getNodeToWorldTransform(), nullptr, nullptr, &worldScale);
    return createCollisionShape(position, rotation, scale, kind, mesh, worldScale);
}

bool VxShapeSettings::setMesh(const std::string& name)
{
    for (const std::shared_ptr<VxModelMesh>& candidate :
         VxModelController::getInstance()->getModelsOfClass<VxModelMesh>()) {
        if (candidate && candidate->name() == name) {
            mesh = candidate;
            return true;
        }
    }
    return false;
}
