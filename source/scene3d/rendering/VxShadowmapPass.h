#pragma once

#include "scene3d/rendering/VxBaseRenderPass.h"

#include <memory>

class VxRenderTextureDepth;

namespace engine {
class Camera;
}

// Draws the scene's opaque 3D meshes, with their own materials, into the
// depth map as the sun's shadow camera sees them. Only commands of the
// opaque 3D group are queued meanwhile: transparent meshes, 2D commands and
// global Z other than 0 would run outside the switch into the depth map.
class VxShadowmapPass : public VxBaseRenderPass {
public:
    // The depth target of the size (none when it cannot be made: the pass
    // then draws nothing).
    VxShadowmapPass(engine::Camera* lightCamera, int width, int height, VxScreenScene3D* scene);
    ~VxShadowmapPass() override;

    static std::uint32_t staticTypeHash();
    std::uint32_t typeHash() const override { return staticTypeHash(); }
    void render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    // Null when the depth target could not be made.
    VxRenderTextureDepth* depthTarget() const { return depthTarget_.get(); }
    // Clears the depth map (nothing in shadow), for when it is no longer drawn.
    void clearDepthMap();
    // The sun's shadow camera, null once the sun is gone: the pass then
    // draws nothing and its depth map stays as last cleared.
    engine::Camera* lightCamera() const { return lightCamera_; }
    void forgetLightCamera() { lightCamera_ = nullptr; }

private:
    engine::Camera* lightCamera_;
    std::unique_ptr<VxRenderTextureDepth> depthTarget_;
};
