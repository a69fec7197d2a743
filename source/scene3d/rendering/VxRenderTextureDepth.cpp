/*
 * Wraps a depth-only framebuffer and brackets the drawing of a shadow map with two queued
 * commands. begin() and end() only queue; the framebuffer switch and the exchange of matrices
 * happen in onBegin() and onEnd(), when the renderer runs the commands. The view-projection is
 * therefore read at that later time, and the object must outlive both commands, whose functions
 * capture it. inUse_ carries the state of the pass over to bindShadowMapUniform().
 */
#include "scene3d/rendering/VxRenderTextureDepth.h"

#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "scene3d/rendering/VxMaterial.h"

#include <GL/glew.h>

namespace {

// A custom command of the opaque 3D group, running the function.
void queueCommand(engine::CustomCommand& command, std::function<void()> function)
{
    // Both commands share global Z 0, so their place relative to the draws follows from the order
    // of queueing. The renderer is given the command's address, which is why callers pass members
    // and not locals.
    command.init(0.0f);
    command.set3D(true);
    command.setTransparent(false);
    command.func = std::move(function);
    engine::Director::getInstance()->getRenderer()->addCommand(&command);
}

} // namespace

VxRenderTextureDepth* VxRenderTextureDepth::create(int width, int height)
{
    log("init depth texture: %d %d", width, height);
    engine::FrameBuffer::Report report;
    engine::FrameBuffer* frameBuffer = engine::FrameBuffer::createDepthOnly(width, height, usePcfShadows(), &report);
    if (report.textureError != GL_NO_ERROR) {
        log("[RenderTextureDepth]: OpenGLError: %d", static_cast<int>(report.textureError));
    }
    if (report.status != 0 && report.status != GL_FRAMEBUFFER_COMPLETE) {
        log("[RenderTextureDepth]: frame buffer incomplete: %d", static_cast<int>(report.status));
    }
    if (frameBuffer == nullptr) {
        log("[VxRenderTextureDepth] no depth target of %d x %d: shadows stay off", width, height);
        return nullptr;
    }
    return new VxRenderTextureDepth(frameBuffer);
}

VxRenderTextureDepth::VxRenderTextureDepth(engine::FrameBuffer* frameBuffer) : frameBuffer_(frameBuffer)
{
    frameBuffer_->retain();
}

VxRenderTextureDepth::~VxRenderTextureDepth()
{
    frameBuffer_->release();
}

unsigned int VxRenderTextureDepth::depthTexture() const
{
    return frameBuffer_->getDepthTexture();
}

void VxRenderTextureDepth::begin()
{
    queueCommand(beginCommand_, [this]() { onBegin(); });
}

void VxRenderTextureDepth::end()
{
    queueCommand(endCommand_, [this]() { onEnd(); });
}

void VxRenderTextureDepth::onBegin()
{
    inUse_ = true;
    frameBuffer_->begin();
    frameBuffer_->clearDepth(1.0f);
    engine::Director* director = engine::Director::getInstance();
    // Each matrix is saved before its replacement is loaded; onEnd() relies on both copies. There
    // is one slot for each, so a begin must be followed by its end before the next begin runs.
    savedProjection_ = director->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, viewProjection_);
    savedModelView_ = director->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, modelView_);
}

void VxRenderTextureDepth::onEnd()
{
    inUse_ = false;
    frameBuffer_->end();
    engine::Camera::restoreDefaultViewport();
    engine::Director* director = engine::Director::getInstance();
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, savedProjection_);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, savedModelView_);
}

void VxRenderTextureDepth::bindShadowMapUniform(engine::GLProgram* program,
                                                const engine::GLProgram::Uniform* uniform) const
{
    // Through the renderer's state cache, which then knows what the unit holds.
    if (inUse_) {
        // OpenGL leaves sampling a texture undefined while it is the depth attachment being
        // written, so the unit is emptied for that time.
        engine::GLStateCache::bindTexture2D(kShadowMapUnit, 0);
        return;
    }
    program->setUniformLocationWith1i(uniform->location, kShadowMapUnit);
    engine::GLStateCache::bindTexture2D(kShadowMapUnit, frameBuffer_->getDepthTexture());
}

void VxRenderTextureDepth::clearDepthMap()
{
    // Clears at once and not through a queued command, so the OpenGL context must be current at
    // the call.
    frameBuffer_->clearDepth(1.0f);
}
