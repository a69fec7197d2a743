#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeVector3D;

// Turns a position and rotation given along the scene's level path into a
// position and rotation in the scene.
class VxModelComponentLevelPath : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLevelPath)

public:
    explicit VxModelComponentLevelPath(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentLevelPath(const VxModelComponentLevelPath& source);

    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    engine::Vec3 positionOut() const;
    engine::Vec3 rotationOut() const;

private:
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_positionOut = nullptr;
    VxAttributeVector3D* m_rotationOut = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLevelPath();
