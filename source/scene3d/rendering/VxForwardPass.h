/*
 * Declares the pass whose render visits the scene, with a type hash that identifies it through a
 * base pointer.
 */
#pragma once

#include "scene3d/rendering/VxBaseRenderPass.h"

// Draws the scene normally.
class VxForwardPass : public VxBaseRenderPass {
public:
    using VxBaseRenderPass::VxBaseRenderPass;

    static std::uint32_t staticTypeHash();
    std::uint32_t typeHash() const override { return staticTypeHash(); }

    void render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
};
