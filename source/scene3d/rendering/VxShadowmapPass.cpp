/*
 * Queues one visit of the scene between the begin and end commands of the depth target. The light
 * camera's view-projection serves twice: as the matrix the target loads and as the view given to
 * the pass drawing. Without a target or a light camera nothing is queued.
 */
#include "scene3d/rendering/VxShadowmapPass.h"

#include "core/VxTypeHash.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/rendering/VxPassDrawing.h"
#include "scene3d/rendering/VxRenderTextureDepth.h"

VxShadowmapPass::VxShadowmapPass(engine::Camera* lightCamera, int width, int height, VxScreenScene3D* scene)
    : VxBaseRenderPass(scene), lightCamera_(lightCamera), depthTarget_(VxRenderTextureDepth::create(width, height))
{
}

VxShadowmapPass::~VxShadowmapPass() = default;

std::uint32_t VxShadowmapPass::staticTypeHash()
{
    return typeHashOf<VxShadowmapPass>();
}

void VxShadowmapPass::render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    if (!depthTarget_ || lightCamera_ == nullptr) {
        return;
    }
    const engine::Mat4 viewProjection = lightCamera_->getViewProjectionMatrix();
    depthTarget_->setViewProjection(viewProjection);
    depthTarget_->begin();
    const bool wasOpaque3DOnly = renderer->isOpaque3DOnly();
    renderer->setOpaque3DOnly(true);
    {
        // The block ends the pass drawing before the renderer's filter is put back and the end
        // command queued; viewProjection, passed by address, outlives it.
        const VxPassDrawing drawing(renderer, true, &viewProjection);
        scene()->visit(renderer, transform, flags);
    }
    renderer->setOpaque3DOnly(wasOpaque3DOnly);
    depthTarget_->end();
}

void VxShadowmapPass::clearDepthMap()
{
    if (depthTarget_) {
        depthTarget_->clearDepthMap();
    }
}
