#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponentShape.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeStringList;
class VxAttributeVector3D;

// A rigid body of the 3D physics world: object type, mass, friction,
// restitution and movement factors.
class VxModelComponentPhysics3D : public VxModelComponentShape {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPhysics3D)

public:
    explicit VxModelComponentPhysics3D(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentPhysics3D(const VxModelComponentPhysics3D& source);

    std::string objectTypeName() const;
    bool created() const;
    std::string affectedAsset() const;
    float friction() const;
    float restitution() const;
    float mass() const;
    engine::Vec3 positionFactor() const;
    engine::Vec3 rotationFactor() const;
    bool alwaysActive() const;
    bool collide() const;

    // "Object Type" as a number: "kNone" 0, "kStatic" 1, "kKinematic" 3,
    // "kDynamic" 2, compared whole and case-sensitively; anything else 0.
    int objectType() const;
    // True unless the object type is 0.
    bool hasPhysics() const;

private:
    VxAttributeStringList* m_objectTypeName = nullptr;
    VxAttributeBool* m_created = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
    VxAttributeFloat* m_friction = nullptr;
    VxAttributeFloat* m_restitution = nullptr;
    VxAttributeFloat* m_mass = nullptr;
    VxAttributeVector3D* m_positionFactor = nullptr;
    VxAttributeVector3D* m_rotationFactor = nullptr;
    VxAttributeBool* m_alwaysActive = nullptr;
    VxAttributeBool* m_collide = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPhysics3D();
