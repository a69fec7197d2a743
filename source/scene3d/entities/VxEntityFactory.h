#pragma once

#include <cstdint>
#include <memory>

class VxEntityCc;
class VxModelEntity;
class VxScreenScene3D;

namespace engine {
class Camera;
}

// Makes the entity of one exact entity model class for a scene: not
// autoreleased (one reference for the caller), not in the node tree.
using VxEntityCreator = VxEntityCc* (*)(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
// The engine camera of a camera entity: the scene's main camera.
using VxEntityCameraGetter = engine::Camera* (*)(const VxEntityCc* entity);

// The table of entity kinds the scene builds, one row per exact model class,
// in the order the scene tests them: camera, sun, linker, level path, entity
// asset, label, point light, spot light, ground. A row is empty until its
// kind is written; the scene builds nothing for an empty row (nor for a
// class outside the table). The kinds written fill their rows from the start.
//
// The entity of the row's class, or null for an empty row or a class outside
// the table.
VxEntityCc* createEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
// Whether the exact class has a row, filled or not.
bool isEntityClass(std::uint32_t modelTypeHash);
// The main camera of a camera entity through the camera row (null without a
// getter or an entity).
engine::Camera* entityCamera(const VxEntityCc* cameraEntity);

// The creator of the class's row (null when empty or outside the table),
// and the camera row's camera getter.
VxEntityCreator entityCreator(std::uint32_t modelTypeHash);
VxEntityCameraGetter entityCameraGetter();

// Fills the row of a class of the table (a kind's own code, or a test's);
// null empties it again. The camera row also takes its camera getter. False,
// changing nothing, for a class outside the table.
bool setEntityCreator(std::uint32_t modelTypeHash, VxEntityCreator creator, VxEntityCameraGetter camera = nullptr);
