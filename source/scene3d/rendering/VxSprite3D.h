#pragma once

#include "engine/3d/ModelData.h"
#include "engine/3d/Sprite3D.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/MeshCommand.h"
#include "scene3d/rendering/VxLightSelection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VxBaseModelMesh;
class VxModelSkeleton;

namespace engine {
class Mesh;
}

// The display node of every mesh of a 3D scene: an engine 3D sprite loaded
// from a mesh model (the player's own mesh packs, or any file the engine's
// cache knows), lit by the nearest lights of the scene at every draw, and
// optionally two-sided and always visible (drawn in the 2D queue without
// depth test). Texture, material, program state and blend function given to
// it reach its direct child sprites too.
class VxSprite3D : public engine::Sprite3D {
public:
    // Fills the list with the lights of every live scene at the moment of a draw.
    using LightSource = std::function<void(std::vector<VxLightRecord>&)>;

    // An empty sprite, autoreleased; null when it cannot be initialised.
    static VxSprite3D* create();
    // The sprite of the mesh model, autoreleased: from its mesh pack ("Extension" exactly
    // "pack_mesh") or from the engine's cache; null (with one log line) when it cannot be loaded.
    static VxSprite3D* createFromAsset(const std::shared_ptr<VxBaseModelMesh>& mesh);

    ~VxSprite3D() override;

    // Loads the sprite from the cache entry of the mesh's file, else reads the pack and keeps what it
    // read in the cache; false when the pack is refused or its meshes cannot be made.
    bool initWithMeshPack(const VxBaseModelMesh& mesh);

    // Where every sprite takes the lights from; an empty source (the default) takes the lights of
    // every live light node (`VxEntityLightCc`).
    static void setLightSource(LightSource source);

    // Drawn in the 2D queue of its global Z, depth test and depth write off.
    void setAlwaysVisible();
    bool isAlwaysVisible() const { return m_alwaysVisible; }
    // Back faces culled (the default), or both sides drawn.
    void setCullFaceEnabled(bool enabled);
    bool isCullFaceEnabled() const { return m_cullFaceEnabled; }
    // A sprite that only receives shadows (a floor nothing below can show)
    // may stay out of the shadow map; casting is the default.
    void setCastsShadows(bool casts) { m_castsShadows = casts; }
    bool castsShadows() const { return m_castsShadows; }

    // This sprite's first mesh (when it has one) and the first mesh of each direct child sprite.
    std::vector<engine::Mesh*> firstMeshes() const;
    // The first mesh's own box merged with the boxes (in world space) of the direct child sprites.
    engine::AABB meshAABB();

    void setTexture(engine::Texture2D* texture) override;
    using engine::Sprite3D::setTexture;
    // A new material of one pass with the state, for this sprite and each direct child sprite.
    void setMaterialFromState(engine::GLProgramState* programState);
    void setBlendFunc(const engine::BlendFunc& blendFunc) override;
    void setGLProgramState(engine::GLProgramState* programState) override;

    // Replaces the skeleton (none for an empty pointer) and skins the meshes of this sprite and of
    // every sprite below it that was loaded from a pack naming bones.
    void setSkeleton(const std::shared_ptr<VxModelSkeleton>& skeleton);

    // Appends one light to the lights the next draw uploads.
    void addLight(const VxLightRecord& light);
    std::size_t lightCount() const { return m_lightTypes.size(); }

    // The bones and inverse bind poses of the pack the sprite was loaded from (empty otherwise).
    const engine::ModelData& packModelData() const { return m_packModelData; }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    VxSprite3D() = default;
    // The light step of every draw: the nearest lights of the moment (from the sprite's world position
    // in the transform) go into the light uniforms of this sprite and its direct child sprites.
    void applyLights(const engine::Mat4& transform);
    // Whether the pass drawing now leaves this sprite out: a shadow map that
    // leaves out receivers, or (when `cullable`) a view volume that its
    // meshes' box lies wholly outside of.
    bool leftOutOfPass(const engine::Mat4& transform, bool cullable) const;
    // Inside a pass, the meshes just queued draw with their programs' variants for what they use, and
    // may be drawn in instanced draws.
    void useProgramVariants();

private:
    // This sprite and its direct child 3D sprites.
    std::vector<engine::Sprite3D*> selfAndChildSprites() const;
    // Depth test and depth write off in every mesh of this sprite and its direct child sprites.
    void keepAlwaysVisible();
    void applyLightUniforms(engine::Sprite3D* sprite) const;
    // The node-to-world transform of whichever of this sprite and its descendants lies deepest in view.
    engine::Mat4 deepestTransform() const;
    // The shadow map's draw: meshes whose own material writes the same depth
    // as the depth-only material are drawn with that, the others with their own.
    void drawDepth(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags);
    // Whether the mesh's material writes the same depth as the depth-only one.
    bool writesDepthOnly(std::size_t meshIndex);
    void onBeforeDraw();
    void onAfterDraw();

    bool m_alwaysVisible = false;
    bool m_cullFaceEnabled = true;
    bool m_castsShadows = true;
    // Whether onBeforeDraw switched culling off; starts false, so that culling that was off stays off.
    bool m_cullFaceWasEnabled = false;
    std::vector<float> m_lightTypes;
    std::vector<engine::Vec3> m_lightPositions;
    std::vector<engine::Vec3> m_lightColors;
    std::vector<float> m_lightIntensities;
    std::vector<engine::Vec3> m_lightDirections;
    std::vector<float> m_lightCutOffAngles;
    std::vector<float> m_lightInvertedRanges;
    // The lights as last uploaded within a pass, and each state they went into with its version then.
    std::vector<VxLightRecord> m_uploadedLights;
    std::vector<std::pair<const engine::GLProgramState*, std::uint64_t>> m_uploadedStates;
    // Whether the lights uploaded last are still in every state of this sprite and its child sprites.
    bool uploadedLightsHold(const std::vector<engine::Sprite3D*>& sprites) const;
    void rememberUploadedStates(const std::vector<engine::Sprite3D*>& sprites);
    engine::CustomCommand m_beforeDrawCommand;
    engine::CustomCommand m_afterDrawCommand;
    std::vector<engine::MeshCommand> m_depthCommands; // one per mesh
    // Per mesh, what its material's values last gave, each choice with the version of the values it was
    // made from: they are looked at again only once they change (versions are never reused, 0 is none).
    struct MaterialMemo {
        std::uint64_t variantVersion = 0;
        bool nearLights = false;
        engine::GLProgram* variant = nullptr; // retained
        std::uint64_t depthVersion = 0;
        bool depthOnly = false;
        // For instanced draws.
        std::uint64_t instancedVersion = 0;
        bool instancedNearLights = false;
        bool instancedSpecialised = false;
        engine::GLProgram* instanced = nullptr; // retained
        std::uintptr_t instancingKey = 0;
    };
    std::vector<MaterialMemo> m_materialMemos;
    MaterialMemo& materialMemo(std::size_t meshIndex);
    void forgetMaterialMemos();
    // Lets the mesh's command just queued be drawn in an instanced draw, when the options allow it.
    void allowInstancing(std::size_t meshIndex, bool nearLights);
    engine::ModelData m_packModelData;
};
