/*
 * Signals only store the latest position and rotation; each update builds one matrix from them and
 * reads the position before the turns and the rotation after them.
 */
#include "behaviours/world3d/VxComponentLevelPath.h"

#include "engine/math/Mat4.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScenePathQueries.h"
#include "scene3d/entities/VxEntityAssetCc.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

} // namespace

void VxComponentLevelPath::receiveVec3(VxComponent*, VxBaseAttribute* target, engine::Vec3 value)
{
    if (isPort(target, "Position")) {
        positionIn_ = value;
    } else if (isPort(target, "Rotation")) {
        rotationIn_ = value;
    }
}

void VxComponentLevelPath::update(float)
{
    VxEntityAssetCc* owner = entity();
    const VxScenePathQueries* path = owner != nullptr ? scenePathOf(owner->scene()) : nullptr;
    if (path == nullptr) {
        return;
    }
    engine::Mat4 place = engine::Mat4::IDENTITY;
    place.translate(path->anchorPosition());
    place.translate(positionIn_);
    sendVec3("Position Out", place.getTranslation());
    // The turns go into one matrix in the order X, Y, Z; another order would give a different
    // rotation as soon as two of the angles are non-zero.
    place.rotateX(rotationIn_.x * kRadiansPerDegree);
    place.rotateY(rotationIn_.y * kRadiansPerDegree);
    place.rotateZ(rotationIn_.z * kRadiansPerDegree);
    engine::Quaternion rotation;
    place.getRotation(&rotation);
    sendVec3("Rotation Out", quaternionToEuler(rotation));
}
