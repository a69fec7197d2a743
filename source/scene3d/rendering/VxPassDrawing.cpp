/*
 * Keeps the current pass drawing in one static pointer, with the earlier ones linked behind it
 * through previous_. Construction saves the renderer's sort setting, applies the options and
 * becomes current; destruction puts the sort setting and the previous pass back. Nested passes
 * must therefore end in the reverse order of their start.
 */
#include "scene3d/rendering/VxPassDrawing.h"

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "scene3d/rendering/VxRenderOptions.h"

namespace {

const VxPassDrawing*& currentPass()
{
    static const VxPassDrawing* pass = nullptr;
    return pass;
}

unsigned long& lastSerial()
{
    // Incremented before use, so the first pass gets 1 and 0 stands for no pass.
    static unsigned long serial = 0;
    return serial;
}

} // namespace

const VxPassDrawing* VxPassDrawing::current()
{
    return currentPass();
}

VxPassDrawing::VxPassDrawing(engine::Renderer* renderer, bool depthOnly, const engine::Mat4* viewProjection)
    : renderer_(renderer), sorted_(renderer != nullptr && renderer->isSortOpaqueByDepth()), depthOnly_(depthOnly),
      hasVolume_(viewProjection != nullptr), previous_(currentPass()), serial_(++lastSerial())
{
    if (renderer_ != nullptr) {
        renderer_->setSortOpaqueByDepth(VxRenderOptions::current().frontToBack);
    }
    // For the renderer's run that draws what the pass queues.
    engine::GLStateCache::setEnabled(VxRenderOptions::current().stateCache);
    if (viewProjection != nullptr) {
        volume_.initFrustum(*viewProjection);
    }
    currentPass() = this;
}

VxPassDrawing::~VxPassDrawing()
{
    if (renderer_ != nullptr) {
        // Restores the value read before the constructor changed it.
        renderer_->setSortOpaqueByDepth(sorted_);
    }
    currentPass() = previous_;
}

bool VxPassDrawing::isOutOfView(const engine::AABB& box) const
{
    return hasVolume_ && VxRenderOptions::current().viewCulling && volume_.isOutOfFrustum(box);
}
