#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeSubScene;
class VxAttributeVector3D;
class VxModelSubScene;

// Places an instance of a sub-scene under its owner; keyframe-animation
// nodes wired to "Animation" drive that instance.
class VxModelComponentSubScene : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSubScene)

public:
    explicit VxModelComponentSubScene(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentSubScene(const VxModelComponentSubScene& source);

    std::shared_ptr<VxModelSubScene> scene() const;
    bool enabled() const;
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    engine::Vec3 scale() const;

    // True when "Enabled" is true and nothing is connected to it.
    bool enabledAtStart() const;

private:
    VxAttributeSubScene* m_scene = nullptr;
    VxAttributeBool* m_enabled = nullptr;
    VxAttribute* m_animation = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_scale = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSubScene();
