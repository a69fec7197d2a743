#include "scene3d/rendering/VxForwardPass.h"

#include "core/VxTypeHash.h"
#include "scene3d/VxScreenScene3D.h"

std::uint32_t VxForwardPass::staticTypeHash()
{
    return typeHashOf<VxForwardPass>();
}

void VxForwardPass::render(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    scene()->visit(renderer, transform, flags);
}
