#pragma once

#include "scene3d/rendering/VxSprite3D.h"

// A 3D sprite whose meshes are queued at every draw, never tested against
// the camera's view (a receiver-only one stays out of the shadow map): the light step of every 3D sprite, then each
// mesh once (a skeleton's bones brought up to date first). The ground draws its quad with it.
class VxAlwaysVisibleSprite3D : public VxSprite3D {
public:
    // An empty sprite, autoreleased; null when it cannot be initialised.
    static VxAlwaysVisibleSprite3D* create();

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    VxAlwaysVisibleSprite3D() = default;
};
