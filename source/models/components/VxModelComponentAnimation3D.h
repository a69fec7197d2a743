#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeColor;
class VxAttributeFloat;
class VxAttributeMesh;
class VxAttributePoint;
class VxAttributeSprite;
class VxAttributeString;
class VxAttributeStringList;
class VxAttributeVector3D;
class VxModelMesh;
class VxModelSpriteContainer;

// A textured mesh shown by a 3D entity: material, blending, shadows, alpha
// test and a transform of its own. Older files keep the mesh as a child; the
// connections pass moves it into "Mesh".
class VxModelComponentAnimation3D : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimation3D)

public:
    explicit VxModelComponentAnimation3D(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentAnimation3D(const VxModelComponentAnimation3D& source);

    std::shared_ptr<VxModelSpriteContainer> texture() const;
    // What the mesh's reader says when "Texture" names no sprite container
    // of the game (VxAttributeSprite::unresolvedText); "" otherwise.
    std::string missingTextureText() const;
    engine::Vec2 textureScale() const;
    engine::Vec2 textureOffset() const;
    bool subsceneComponent() const;
    std::string assignedTextureName() const;
    engine::Color4F color() const;
    bool enabled() const;
    std::shared_ptr<VxModelMesh> mesh() const;
    std::string material() const;
    std::string blending() const;
    bool castShadow() const;
    bool receiveShadow() const;
    bool twoSided() const;
    bool alphaTest() const;
    float alphaTestThreshold() const;
    float incandescence() const;
    float specularIntensity() const;
    float specularHardness() const;
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    engine::Vec3 scale() const;

    // The base pass, then the first mesh child (of the mesh kind) goes into
    // "Mesh" and leaves the children, with the usual notices.
    void unpackConnections(const VxPackContext& context) override;

private:
    VxAttributeSprite* m_texture = nullptr;
    VxAttributePoint* m_textureScale = nullptr;
    VxAttributePoint* m_textureOffset = nullptr;
    VxAttributeBool* m_subsceneComponent = nullptr;
    VxAttributeString* m_assignedTextureName = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeMesh* m_mesh = nullptr;
    VxAttributeStringList* m_material = nullptr;
    VxAttributeStringList* m_blending = nullptr;
    VxAttributeBool* m_castShadow = nullptr;
    VxAttributeBool* m_receiveShadow = nullptr;
    VxAttributeBool* m_twoSided = nullptr;
    VxAttributeBool* m_alphaTest = nullptr;
    VxAttributeFloat* m_alphaTestThreshold = nullptr;
    VxAttributeFloat* m_incandescence = nullptr;
    VxAttributeFloat* m_specularIntensity = nullptr;
    VxAttributeFloat* m_specularHardness = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_scale = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimation3D();
