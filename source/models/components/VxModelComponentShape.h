#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeMesh;
class VxAttributeStringList;
class VxAttributeVector3D;
class VxModelMesh;

// The collision shape of a 3D entity (kind, mesh and transform): the base
// of the collision test and of the rigid body.
class VxModelComponentShape : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentShape)

public:
    explicit VxModelComponentShape(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentShape(const VxModelComponentShape& source);

    std::string collisionShape() const;
    std::shared_ptr<VxModelMesh> collisionMesh() const;
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    engine::Vec3 scale() const;
    bool shapeAlwaysVisible() const;

private:
    VxAttributeStringList* m_collisionShape = nullptr;
    VxAttributeMesh* m_collisionMesh = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_scale = nullptr;
    VxAttributeBool* m_shapeAlwaysVisible = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentShape();
