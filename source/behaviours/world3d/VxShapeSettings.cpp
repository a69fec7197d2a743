#include "behaviours/world3d/VxShapeSettings.h"

#include "core/VxDataRepair.h"
#include "core/VxModelController.h"
#include "engine/platform/Application.h"
#include "models/components/VxModelComponentShape.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxCollisionShape.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <cmath>

namespace {

bool knownKind(const std::string& kind)
{
    return kind == "kCubeShape" || kind == "kSphereShape" || kind == "kCylinderShape" || kind == "kMeshShape" ||
           kind == "kHullShape";
}

bool hasPart(const engine::Vec3& v, bool (*test)(float))
{
    return test(v.x) || test(v.y) || test(v.z);
}

bool isZero(float value)
{
    return value == 0.0f;
}

bool isNegative(float value)
{
    return value < 0.0f;
}

} // namespace

void VxShapeSettings::read(const VxModelComponentShape& model)
{
    source = &model;
    kind = model.collisionShape();
    // Numbers Bullet cannot use are mended here, each with one line.
    position =
        VxPhysicsGuard3D::fromData(model.position(), engine::Vec3::ZERO, VxPhysicsGuard3D::kLength, model, "Position");
    rotation = quaternionFromRotation(
        VxPhysicsGuard3D::fromData(model.rotation(), engine::Vec3::ZERO, VxPhysicsGuard3D::kAngle, model, "Rotation"));
    scale = VxPhysicsGuard3D::fromData(model.scale(), engine::Vec3::ONE, VxPhysicsGuard3D::kLength, model, "Scale");
    // A size of 0 makes a shape of no extent (a box of negative inner size
    // once Bullet takes its margin off); a negative size is taken by its
    // magnitude.
    if (hasPart(scale, isZero)) {
        VxDataRepair::report("VxShapeSettings", model, "Scale",
                             "has a part of 0; its default (1, 1, 1) is used instead");
        scale = engine::Vec3::ONE;
    } else if (hasPart(scale, isNegative)) {
        VxDataRepair::report("VxShapeSettings", model, "Scale", "has a part below 0; its magnitude is used instead");
    }
    mesh = model.collisionMesh();
    // No kind at all is a component without a shape, as the tool leaves it.
    if (!kind.empty() && !knownKind(kind)) {
        VxDataRepair::report("VxShapeSettings", model, "Collision Shape",
                             "names no shape kind the player knows (\"" + kind + "\"); the component has no shape");
    }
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
    const engine::Vec3 worldScale = worldScaleOf(*entity);
    // The entity's scale, with its parents', sizes the shapes by its
    // magnitude; one of 0 leaves them no extent.
    if (entity->model() && (hasPart(worldScale, isZero) || hasPart(worldScale, isNegative))) {
        VxDataRepair::report("VxShapeSettings", *entity->model(), "Scale",
                             hasPart(worldScale, isZero)
                                 ? "has a part of 0 (with its parents'); its shapes have no extent there"
                                 : "has a part below 0 (with its parents'); its shapes take its magnitude");
    }
    btCollisionShape* shape = createCollisionShape(position, rotation, scale, kind, mesh, worldScale, moving);
    // At a stop request (or the window's close) a mesh's shape is left
    // unmade: nothing to tell.
    if (shape == nullptr && source != nullptr && (kind == "kMeshShape" || kind == "kHullShape") &&
        !engine::Application::endRequested()) {
        VxDataRepair::report("VxShapeSettings", *source, "Collision Mesh",
                             mesh ? "holds no triangles (no indices, or a file that cannot be read); the component "
                                    "has no shape"
                                  : "names no mesh; the component has no shape");
    }
    return shape;
}

bool VxShapeSettings::fits(const VxEntityCc* entity, const VxModel* rebuilding) const
{
    if (entity == nullptr || collisionShapeFits(position, scale, worldScaleOf(*entity))) {
        return true;
    }
    if (rebuilding != nullptr) {
        VxPhysicsGuard3D::logRefused(*rebuilding, "rebuildShape");
    }
    return false;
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
