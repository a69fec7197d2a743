#include "scene3d/rendering/VxPassDrawing.h"

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "scene3d/rendering/VxRenderOptions.h"

namespace {

const VxPassDrawing*& currentPass()
{
    static const VxPassDrawing* pass = nullptr;
    return pass;
}

} // namespace

const VxPassDrawing* VxPassDrawing::current()
{
    return currentPass();
}

VxPassDrawing::VxPassDrawing(bool depthOnly, const engine::Mat4* viewProjection)
    : depthOnly_(depthOnly), hasVolume_(viewProjection != nullptr), previous_(currentPass())
{
    if (viewProjection != nullptr) {
        volume_.initFrustum(*viewProjection);
    }
    currentPass() = this;
}

VxPassDrawing::~VxPassDrawing()
{
    currentPass() = previous_;
}

bool VxPassDrawing::isOutOfView(const engine::AABB& box) const
{
    return hasVolume_ && VxRenderOptions::current().viewCulling && volume_.isOutOfFrustum(box);
}
