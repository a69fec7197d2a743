#pragma once

#include "engine/math/Frustum.h"

namespace engine {
class AABB;
class Mat4;
class Renderer;
} // namespace engine

// What the render pass now queueing its draws asks of the scene's 3D sprites:
// whether it draws the shadow map (depth only) and the view volume outside
// which nothing it draws can show. Set by a pass for the time its render
// visits the scene (main thread); none is set otherwise, and sprites then
// draw as they always do.
class VxPassDrawing {
public:
    // The pass drawing now, or null.
    static const VxPassDrawing* current();

    // Makes this the current pass drawing until it goes (the one before comes
    // back then); meanwhile the renderer sorts opaque meshes nearest first
    // when the options say so.
    VxPassDrawing(engine::Renderer* renderer, bool depthOnly, const engine::Mat4* viewProjection);
    ~VxPassDrawing();
    VxPassDrawing(const VxPassDrawing&) = delete;
    VxPassDrawing& operator=(const VxPassDrawing&) = delete;

    bool isDepthOnly() const { return depthOnly_; }
    // A number no other pass drawing of this run of the program has.
    unsigned long serial() const { return serial_; }
    // Whether a box (world space) lies wholly outside the view volume; never
    // for a pass without one, or while view culling is off.
    bool isOutOfView(const engine::AABB& box) const;

private:
    engine::Renderer* renderer_;
    bool sorted_;
    bool depthOnly_;
    bool hasVolume_;
    engine::Frustum volume_;
    const VxPassDrawing* previous_;
    unsigned long serial_;
};
