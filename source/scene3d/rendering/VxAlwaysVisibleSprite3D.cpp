#include "scene3d/rendering/VxAlwaysVisibleSprite3D.h"

#include "engine/3d/Mesh.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/Renderer.h"
#include "scene3d/rendering/VxPassDrawing.h"

#include <limits>

VxAlwaysVisibleSprite3D* VxAlwaysVisibleSprite3D::create()
{
    auto* sprite = new VxAlwaysVisibleSprite3D();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void VxAlwaysVisibleSprite3D::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    if (leftOutOfPass(transform, false)) {
        return;
    }
    applyLights(transform);
    if (_skeleton != nullptr) {
        _skeleton->updateBoneMatrix();
    }
    const engine::Color3B& colour = getDisplayedColor();
    const engine::Vec4 tint(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, getDisplayedOpacity() / 255.0f);
    // A surface that only receives (the ground's plane, under everything else)
    // is drawn after the meshes nearest first: what covers it hides its
    // fragments before they are shaded.
    const bool last = !castsShadows() && VxPassDrawing::current() != nullptr && renderer->isSortOpaqueByDepth();
    for (engine::Mesh* mesh : _meshes) {
        mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, tint);
        if (last) {
            mesh->getMeshCommand().setDepth(std::numeric_limits<float>::max());
        }
    }
    useProgramVariants();
}
