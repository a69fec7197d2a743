/*
 * Holds the collision shape settings taken from a model and builds or checks shapes with them.
 * read fills the values, and createShape and fits combine them with the entity's world scale at
 * the moment of the call. A shape therefore has to be built again to take up a changed setting or
 * scale.
 */
#include "components/world3d/VxShapeSettings.h"

#include "core/VxModelController.h"
#include "models/components/VxModelComponentShape.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxCollisionShape.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

void VxShapeSettings::read(const VxModelComponentShape& model)
{
    kind = model.collisionShape();
    // Numbers Bullet cannot use are mended here, each with one line.
    position =
        VxPhysicsGuard3D::fromData(model.position(), engine::Vec3::ZERO, VxPhysicsGuard3D::kLength, model, "Position");
    // The angles are mended before the conversion, as one unusable angle would spoil the whole
    // quaternion.
    rotation = quaternionFromRotation(
        VxPhysicsGuard3D::fromData(model.rotation(), engine::Vec3::ZERO, VxPhysicsGuard3D::kAngle, model, "Rotation"));
    // Falls back to one, not zero as the others do: a zero scale would flatten the shape.
    scale = VxPhysicsGuard3D::fromData(model.scale(), engine::Vec3::ONE, VxPhysicsGuard3D::kLength, model, "Scale");
    mesh = model.collisionMesh();
}

namespace {

engine::Vec3 worldScaleOf(const VxEntityCc& entity)
{
    engine::Vec3 worldScale;
    decomposeTransform(entity.getNodeToWorldTransform(), nullptr, nullptr, &worldScale);
    return worldScale;
}

} // namespace

btCollisionShape* VxShapeSettings::createShape(const VxEntityCc* entity, bool moving) const
{
    if (entity == nullptr) {
        return nullptr;
    }
    return createCollisionShape(position, rotation, scale, kind, mesh, worldScaleOf(*entity), moving);
}

bool VxShapeSettings::fits(const VxEntityCc* entity, const VxModel* rebuilding) const
{
    // Without an entity there is no scale to refuse, so this says true although createShape then
    // returns null.
    if (entity == nullptr || collisionShapeFits(position, scale, worldScaleOf(*entity))) {
        return true;
    }
    // Only a caller that passes its model gets the log line; with null this is a silent test.
    if (rebuilding != nullptr) {
        VxPhysicsGuard3D::logRefused(*rebuilding, "rebuildShape");
    }
    return false;
}

bool VxShapeSettings::setMesh(const std::string& name)
{
    for (const std::shared_ptr<VxModelMesh>& candidate :
         VxModelController::getInstance()->getModelsOfClass<VxModelMesh>()) {
        // The first mesh of that name wins; when none matches, the present mesh stays.
        if (candidate && candidate->name() == name) {
            mesh = candidate;
            return true;
        }
    }
    return false;
}
