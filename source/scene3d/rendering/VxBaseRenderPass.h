#pragma once

#include <cstdint>

class VxScreenScene3D;

namespace engine {
class Mat4;
class Renderer;
} // namespace engine

// One drawing of a 3D scene for its main camera. The scene runs its passes
// in three sweeps every frame (begin of each, render of each, end of each);
// a pass's render visits the scene again, which then draws its children.
class VxBaseRenderPass {
public:
    explicit VxBaseRenderPass(VxScreenScene3D* scene) : scene_(scene) {}
    virtual ~VxBaseRenderPass() = default;
    VxBaseRenderPass(const VxBaseRenderPass&) = delete;
    VxBaseRenderPass& operator=(const VxBaseRenderPass&) = delete;

    // The hash of the pass's own class (each class overrides it), by which
    // other parts find a pass of a class in the scene's list.
    virtual std::uint32_t typeHash() const = 0;
    virtual void begin(engine::Renderer*) {}
    virtual void render(engine::Renderer*, const engine::Mat4&, uint32_t) {}
    virtual void end(engine::Renderer*) {}

    VxScreenScene3D* scene() const { return scene_; }

private:
    VxScreenScene3D* scene_;
};
