#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeVector3D;

// Drives its entity's rigid body with a linear and an angular velocity for
// a duration.
class VxModelComponentPhysics3DMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentPhysics3DMove)

public:
    explicit VxModelComponentPhysics3DMove(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentPhysics3DMove(const VxModelComponentPhysics3DMove& source);

    bool enabled() const;
    bool affectedDirection() const;
    engine::Vec3 linearVelocity() const;
    engine::Vec3 angularVelocity() const;
    float duration() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeBool* m_affectedDirection = nullptr;
    VxAttributeVector3D* m_linearVelocity = nullptr;
    VxAttributeVector3D* m_angularVelocity = nullptr;
    VxAttributeFloat* m_duration = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentPhysics3DMove();
