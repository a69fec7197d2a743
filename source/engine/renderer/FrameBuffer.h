#pragma once

#include "engine/base/Color4F.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// An offscreen drawing target: an OpenGL framebuffer object with either a
// depth texture alone (a shadow map) or a colour texture with a depth buffer.
// `begin` and `end` switch drawing into the target and back; they are meant
// to run inside the renderer (for instance as a pair of custom commands
// around the commands that draw into it). The context must be current.
class FrameBuffer : public Ref {
public:
    // What OpenGL answered while a target was made: the framebuffer's status
    // (GL_FRAMEBUFFER_COMPLETE when it is) and the error flag read right after
    // the texture was allocated (GL_NO_ERROR when none).
    struct Report {
        unsigned int status = 0;
        unsigned int textureError = 0;
    };

    // A target whose only attachment is a 16-bit depth texture
    // (GL_DEPTH_COMPONENT, linear filtering, clamped to the edge). With
    // `compareMode` the texture compares (GL_COMPARE_REF_TO_TEXTURE,
    // GL_LEQUAL), as a `sampler2DShadow` reads it. Autoreleased; null without
    // a context, for a size below 1 or when OpenGL refuses the framebuffer
    // (logged, unless the caller takes the `report` to say it itself).
    static FrameBuffer* createDepthOnly(int width, int height, bool compareMode, Report* report = nullptr);
    // A target with an RGBA colour texture (linear filtering, clamped to the
    // edge) and a depth buffer. Autoreleased; null as above.
    static FrameBuffer* createWithColor(int width, int height);
    // A target drawing into the texture (retained, its size the target's) with
    // a depth buffer. Autoreleased; null without a texture or as above.
    static FrameBuffer* createWithTexture(Texture2D* texture);

    ~FrameBuffer() override;

    // Saves the bound framebuffer and the viewport, binds this target and sets
    // the viewport to the whole target.
    void begin();
    // Binds the saved framebuffer again and restores the saved viewport.
    // Does nothing without a `begin`.
    void end();
    bool isInUse() const { return _inUse; }

    // Clears the target's depth to `depth` (and its colour, when it has one),
    // leaving OpenGL's depth write mask, clear depth and clear colour as they
    // were. Binds the target meanwhile when it is not drawn into.
    void clear(const Color4F& colour, float depth = 1.0f);
    void clearDepth(float depth = 1.0f);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    unsigned int getFramebuffer() const { return _framebuffer; }
    // The colour texture (0 for a depth-only target).
    unsigned int getColorTexture() const { return _colorTexture; }
    // The depth texture of a depth-only target (0 otherwise).
    unsigned int getDepthTexture() const { return _depthTexture; }

private:
    FrameBuffer() = default;
    static FrameBuffer* create(int width, int height, bool colour, bool compareMode, Texture2D* texture = nullptr,
                               Report* report = nullptr);
    bool init(int width, int height, bool colour, bool compareMode, Texture2D* texture, Report* report);
    void clearBuffers(unsigned int mask, const Color4F& colour, float depth);
    void releaseObjects();

    int _width = 0;
    int _height = 0;
    unsigned int _framebuffer = 0;
    unsigned int _colorTexture = 0;
    unsigned int _depthTexture = 0;
    unsigned int _depthBuffer = 0;
    Texture2D* _texture = nullptr; // the given colour texture, retained
    void* _context = nullptr;      // the OpenGL context the objects belong to
    bool _inUse = false;
    int _savedFramebuffer = 0;
    int _savedViewport[4] = {0, 0, 0, 0};
};

} // namespace engine
