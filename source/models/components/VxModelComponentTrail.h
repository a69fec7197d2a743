#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeColor;
class VxAttributeFloat;
class VxAttributeSprite;
class VxAttributeStringList;
class VxAttributeVector3D;
class VxModelSpriteContainer;

// A ribbon of colour or texture left behind a moving 3D entity.
class VxModelComponentTrail : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentTrail)

public:
    explicit VxModelComponentTrail(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentTrail(const VxModelComponentTrail& source);

    bool enabled() const;
    engine::Vec3 position() const;
    engine::Color4F color() const;
    std::shared_ptr<VxModelSpriteContainer> texture() const;
    float fade() const;
    float width() const;
    std::string blending() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeFloat* m_fade = nullptr;
    VxAttributeFloat* m_width = nullptr;
    VxAttributeStringList* m_blending = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentTrail();
