#pragma once

#include "engine/math/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"

namespace engine {
class FrameBuffer;
}

// The shadow map: a depth-only texture and its framebuffer, drawn into
// between two custom commands that `begin` and `end` queue around the draw
// commands of the shadow-map pass. While those commands run, the director's
// projection is the light's view-projection and its model-view the
// identity; before and after, the framebuffer, viewport (the default one),
// matrices, depth write mask and clear depth are those of the frame.
//
// The depth texture compares (as a sampler2DShadow reads it) only when
// shadows are filtered (usePcfShadows).
class VxRenderTextureDepth {
public:
    // Texture unit of the shadow map in every material.
    static constexpr int kShadowMapUnit = 4;

    // A target of the size ("init depth texture: <w> <h>" logged); null
    // (with one more line) when it cannot be made. An OpenGL error left by
    // the texture's allocation ("[RenderTextureDepth]: OpenGLError: <error>")
    // and a framebuffer OpenGL finds incomplete ("[RenderTextureDepth]: frame
    // buffer incomplete: <status>") are logged. The context must be current.
    static VxRenderTextureDepth* create(int width, int height);
    ~VxRenderTextureDepth();
    VxRenderTextureDepth(const VxRenderTextureDepth&) = delete;
    VxRenderTextureDepth& operator=(const VxRenderTextureDepth&) = delete;

    void setViewProjection(const engine::Mat4& viewProjection) { viewProjection_ = viewProjection; }
    // Queue the switch into the target, and back, on the director's renderer.
    void begin();
    void end();

    // The materials' callback for "shadowMapTexture": while the target is
    // drawn into, unit 4 is left empty and the uniform as it is; otherwise the
    // uniform names unit 4 and the depth texture is bound there.
    void bindShadowMapUniform(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const;
    // Clears the depth map to 1.0 (nothing in shadow).
    void clearDepthMap();

    // Set from creation until the first drawing into the target has ended.
    bool isInUse() const { return inUse_; }
    unsigned int depthTexture() const;

private:
    explicit VxRenderTextureDepth(engine::FrameBuffer* frameBuffer);
    void onBegin();
    void onEnd();

    engine::FrameBuffer* frameBuffer_ = nullptr;
    engine::Mat4 savedModelView_;
    engine::Mat4 savedProjection_;
    engine::Mat4 modelView_;
    engine::Mat4 viewProjection_;
    engine::CustomCommand beginCommand_;
    engine::CustomCommand endCommand_;
    bool inUse_ = true;
};
