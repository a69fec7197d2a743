/*
 * Visits the whole scene once, seen through its main camera.
 */
#include "scene3d/rendering/VxForwardPass.h"

#include "core/VxTypeHash.h"
#include "engine/scene/Camera.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/rendering/VxPassDrawing.h"

std::uint32_t VxForwardPass::staticTypeHash()
{
    return typeHashOf<VxForwardPass>();
}

void VxForwardPass::render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    const engine::Camera* camera = scene()->mainCamera();
    const engine::Mat4 viewProjection = camera != nullptr ? camera->getViewProjectionMatrix() : engine::Mat4();
    // The drawing object gets a pointer to viewProjection, or null without a camera, so the matrix
    // is declared first and outlives it.
    const VxPassDrawing drawing(renderer, false, camera != nullptr ? &viewProjection : nullptr);
    scene()->visit(renderer, transform, flags);
}
