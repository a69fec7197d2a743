/*
 * Stores a command's order and takes its depth from the visiting camera, or 0 when there is none.
 */
#include "engine/renderer/RenderCommand.h"

#include "engine/math/Mat4.h"
#include "engine/scene/Camera.h"

namespace engine {

void RenderCommand::init(float globalOrder, const Mat4& transform, uint32_t)
{
    _globalOrder = globalOrder;
    const Camera* camera = Camera::getVisitingCamera();
    _depth = camera != nullptr ? camera->getDepthInView(transform) : 0.0f;
}

} // namespace engine
