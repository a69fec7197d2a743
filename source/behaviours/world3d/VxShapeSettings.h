#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <memory>
#include <string>

class btCollisionShape;
class VxEntityCc;
class VxModel;
class VxModelComponentShape;
class VxModelMesh;

// The shape settings of a physics or collision component: kind, offset,
// rotation, size and mesh. Scripts change them; a new setting takes effect
// when the component rebuilds its shape.
struct VxShapeSettings {
    std::string kind;
    engine::Vec3 position;
    engine::Quaternion rotation;
    engine::Vec3 scale;
    std::shared_ptr<VxModelMesh> mesh;
    // The model read last (its component holds it), named by the lines of
    // what was mended or ignored.
    const VxModelComponentShape* source = nullptr;

    // From the model's "Collision Shape", "Position", "Rotation" (model
    // Euler degrees), "Scale" and "Collision Mesh"; a value mended or
    // ignored (not a number, a size of 0, an unknown kind) with one line.
    void read(const VxModelComponentShape& model);
    // The shape at the entity's world scale (null without entity, or when
    // the settings make none).
    btCollisionShape* createShape(const VxEntityCc* entity, bool moving = false) const;
    // Whether the size and offset fit the physics bounds at the entity's
    // world scale (collisionShapeFits); true without entity. When not, the
    // rebuild of the component model given is refused with one line of
    // VxPhysicsGuard3D.
    bool fits(const VxEntityCc* entity, const VxModel* rebuilding = nullptr) const;
    // The first mesh model of the store whose name is the text exactly
    // becomes the mesh; false, changing nothing, when none has it.
    bool setMesh(const std::string& name);
};
