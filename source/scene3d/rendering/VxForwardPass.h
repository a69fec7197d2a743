#pragma once

#include "scene3d/rendering/VxBaseRenderPass.h"

// Draws the scene normally.
class VxForwardPass : public VxBaseRenderPass {
public:
    using VxBaseRenderPass::VxBaseRenderPass;

    void render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
};
