#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeVector3D;

// A force-driven mover: the position and rotation arriving on its inputs
// move its entity's rigid body.
class VxModelComponentMove3D : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMove3D)

public:
    explicit VxModelComponentMove3D(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentMove3D(const VxModelComponentMove3D& source);

    float force() const;
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    bool affectedDirection() const;

private:
    VxAttributeFloat* m_force = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeBool* m_affectedDirection = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMove3D();
