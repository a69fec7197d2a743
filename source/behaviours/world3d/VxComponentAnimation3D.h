#pragma once

#include "components/VxComponent.h"
#include "core/VxModelConsumer.h"
#include "engine/base/Color4F.h"
#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/math/Vec2.h"

#include <memory>
#include <string>

class VxModelComponentAnimation3D;
class VxModelEntity;
class VxModelMesh;
class VxModelSpriteContainer;
class VxSprite3D;

namespace engine {
class GLProgramState;
class Mat4;
class Texture2D;
} // namespace engine

// Draws one mesh for the asset entity that owns it: a 3D sprite of the mesh
// named by "Mesh", with a material of the kind "Material" names, placed under
// the entity node by the component's own "Position" (x 50), "Rotation" and
// "Scale" (x 50). The material's uniforms follow the component model, the
// entity's per-instance overrides ("Texture Scale", "Texture Offset") and
// scripts: colour, blending ("Blending", "Color" alpha, the texture's alpha,
// "Alpha Test"), texture, specular values and received shadows. Whether it
// casts a shadow is read by the entity's shadow pass.
//
// Without a mesh (or in the scene's own container, where no entity owns it)
// there is no sprite: signals, blending and enabling do nothing, the depth is
// the largest float and the boxes are empty. The twin is of the class
// "Model3D".
class VxComponentAnimation3D : public VxComponent, public VxModelConsumer {
public:
    VxComponentAnimation3D();
    ~VxComponentAnimation3D() override;

    void setModel(std::shared_ptr<VxModelComponent> model) override;
    void setCompound(VxCompound* compound) override;
    void setEnabled(bool enabled) override;
    // The sprite's global Z order.
    float setGlobalDepth(float depth) override;
    // The sprite's position z; the largest float without a sprite.
    float globalDepth() const override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    // "Position" as received (node units), "Rotation" in degrees, "Scale"
    // added to the model's.
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;

    VxSprite3D* sprite() const { return sprite_; }
    // A new sprite of the mesh as this component draws it, autoreleased: node-unit scale, no
    // blending, the light mask of its entity and a material of the kind "Material" names (one of
    // the sprite's own; for any other text the component's current one). The component's own
    // material and sprite stay as they are. Null without a mesh, an entity or a loadable file.
    VxSprite3D* createSprite(const std::shared_ptr<VxModelMesh>& mesh);
    // The mesh the sprite was made from (null without one).
    const std::shared_ptr<VxModelMesh>& meshModel() const { return meshModel_; }
    engine::GLProgramState* programState() const { return programState_; }
    // Channels 0 to 255.
    const engine::Color4F& color() const { return color_; }
    void setColor(const engine::Color4F& color);
    // Whether the sprite draws with a blend function other than none.
    bool hasBlending() const;

    void setMesh(const std::shared_ptr<VxModelMesh>& mesh);
    // The first mesh model of that "Name"; nothing when none has it.
    void setMeshByName(const std::string& name);
    // The first sprite container model of that "Name"; nothing when none has it.
    void setTexture(const std::string& name);
    void setTextureModel(const std::shared_ptr<VxModelSpriteContainer>& texture);
    void setTexture2D(engine::Texture2D* texture);
    void setTextureScale(const engine::Vec2& scale);
    void setTextureOffset(const engine::Vec2& offset);
    const engine::Vec2& textureScale() const { return textureScale_; }
    const engine::Vec2& textureOffset() const { return textureOffset_; }
    void setSpecularHardness(float hardness);
    void setSpecularIntensity(float intensity);
    // With store the flag becomes the component's own setting; the uniform
    // is the flag while the scene has shadows on, else 0.
    void setReceiveShadows(bool receive, bool store);
    bool receiveShadow() const { return receiveShadow_; }
    bool castShadow() const { return castShadow_; }
    void setCastShadow(bool cast) { castShadow_ = cast; }

    // In node units: the sprite's meshes and child sprites; empty without one.
    engine::AABB localAABB() const;
    // In model units, through the sprite's transform to its parent or to the world.
    engine::AABB transformedAABB() const override;
    engine::AABB worldAABB() const override;
    engine::OBB transformedOBB() const;
    engine::OBB worldOBB() const;

    void modelChanged(const std::shared_ptr<VxModel>&) override {}
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;
    void childAdded(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childRemoved(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childrenCleared(const std::shared_ptr<VxModel>&, const std::vector<std::shared_ptr<VxModel>>&) override {}

private:
    std::shared_ptr<VxModelComponentAnimation3D> componentModel() const;
    // createSprite; `made` receives the material made for a known kind.
    VxSprite3D* makeSprite(const std::shared_ptr<VxModelMesh>& mesh, engine::GLProgramState** made);
    // A sprite of the mesh becomes the one shown, its material the component's.
    void showMesh(const std::shared_ptr<VxModelMesh>& mesh);
    void attachSprite(VxSprite3D* sprite);
    void applyBlending();
    void applyDiffuseColor(bool blending);
    engine::Vec2 pointAttribute(const std::string& name, const engine::Vec2& fallback) const;
    engine::AABB boxThrough(const engine::Mat4& transform) const;
    engine::OBB orientedBoxThrough(const engine::Mat4& transform) const;

    std::shared_ptr<VxModelEntity> entityModel_;
    VxSprite3D* sprite_ = nullptr;
    engine::GLProgramState* programState_ = nullptr;
    engine::Color4F color_{0, 0, 0, 0};
    std::shared_ptr<VxModelSpriteContainer> textureModel_;
    engine::Vec2 textureScale_{1, 1};
    engine::Vec2 textureOffset_;
    std::shared_ptr<VxModelMesh> meshModel_;
    bool castShadow_ = true;
    bool receiveShadow_ = true;
    // The drawing depth last given, for a sprite made later.
    float depth_ = 0.0f;
};
