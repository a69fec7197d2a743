/*
 * Makes an offscreen target from OpenGL objects and switches drawing into it and back. The
 * factories go through `create`, which returns an object only when `init` ended with a complete
 * framebuffer. `begin` stores the current framebuffer and viewport in the object and `end` puts
 * them back, so the two have to run as a pair. Clearing works inside or outside such a pair. The
 * OpenGL objects belong to the context that was current at creation, and they are deleted only
 * while that context is current.
 */
#include "engine/renderer/FrameBuffer.h"

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"

#include <GL/glew.h>
#include <SDL2/SDL_video.h>

namespace engine {

namespace {

// A texture of the size with linear filtering, clamped to the edge, left bound.
GLuint makeTexture(int width, int height, GLint internalFormat, GLenum format, GLenum type)
{
    // The texture stays bound so that the caller can set further parameters; `init` restores the
    // earlier binding.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    return texture;
}

} // namespace

FrameBuffer* FrameBuffer::create(int width, int height, bool colour, bool compareMode, Texture2D* texture,
                                 Report* report)
{
    auto* target = new FrameBuffer();
    if (!target->init(width, height, colour, compareMode, texture, report)) {
        delete target;
        return nullptr;
    }
    // The caller does not own the result and has to retain it to keep it beyond the autorelease.
    target->autorelease();
    return target;
}

FrameBuffer* FrameBuffer::createDepthOnly(int width, int height, bool compareMode, Report* report)
{
    return create(width, height, false, compareMode, nullptr, report);
}

FrameBuffer* FrameBuffer::createWithColor(int width, int height)
{
    return create(width, height, true, false);
}

FrameBuffer* FrameBuffer::createWithTexture(Texture2D* texture)
{
    if (texture == nullptr || texture->getName() == 0) {
        return nullptr;
    }
    // The depth buffer takes its size from the texture, so both attachments match.
    return create(texture->getPixelsWide(), texture->getPixelsHigh(), true, false, texture);
}

FrameBuffer::~FrameBuffer()
{
    releaseObjects();
}

void FrameBuffer::releaseObjects()
{
    // Names mean something only in their own context; in another one the same numbers could belong
    // to unrelated objects. Names that are still 0 after a partial `init` are ignored by the
    // delete calls.
    if (_context != nullptr && SDL_GL_GetCurrentContext() == _context) {
        glDeleteFramebuffers(1, &_framebuffer);
        // A given texture's name belongs to its Texture2D, which is only released below.
        if (_texture == nullptr) {
            glDeleteTextures(1, &_colorTexture);
        }
        glDeleteTextures(1, &_depthTexture);
        glDeleteRenderbuffers(1, &_depthBuffer);
    }
    // Zeroing makes a second call harmless: after a failed `init` has cleaned up, the destructor
    // comes here again.
    _framebuffer = _colorTexture = _depthTexture = _depthBuffer = 0;
    _context = nullptr;
    if (_texture != nullptr) {
        _texture->release();
        _texture = nullptr;
    }
}

bool FrameBuffer::init(int width, int height, bool colour, bool compareMode, Texture2D* texture, Report* report)
{
    _context = SDL_GL_GetCurrentContext();
    if (_context == nullptr || width < 1 || height < 1) {
        return false;
    }
    _width = width;
    _height = height;

    GLint previousTexture = 0;
    GLint previousFramebuffer = 0;
    // Both bindings are saved because a target may be made in the middle of other drawing; they
    // are restored before the status is judged, on success and failure alike.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (colour) {
        if (texture != nullptr) {
            _texture = texture;
            // Keeps the texture alive as long as the framebuffer draws into it; `releaseObjects`
            // gives it back.
            _texture->retain();
            _colorTexture = texture->getName();
        } else {
            _colorTexture = makeTexture(width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
        glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    } else {
        // The error flag then tells what the allocation itself met.
        while (glGetError() != GL_NO_ERROR) {
        }
        _depthTexture = makeTexture(width, height, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
        if (report != nullptr) {
            // Read right after the allocation, before later calls can add errors of their own.
            report->textureError = glGetError();
        }
        // The parameters apply to the bound texture, which is still the one `makeTexture` left
        // bound.
        if (compareMode) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depthTexture, 0);
        // No colour is written or read.
        glDrawBuffer(GL_NONE);
        // Without a colour attachment, a draw or read buffer that names one can make the
        // framebuffer incomplete.
        glReadBuffer(GL_NONE);
    }
    // Has to be asked while the new framebuffer is still bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (report != nullptr) {
        report->status = status;
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (report == nullptr) {
            log("[FrameBuffer] frame buffer incomplete: %d", static_cast<int>(status));
        }
        releaseObjects();
        return false;
    }
    return true;
}

void FrameBuffer::begin()
{
    // A second `begin` is ignored; it would save this target's own framebuffer and viewport, and
    // `end` could no longer return to the earlier ones.
    if (_framebuffer == 0 || _inUse) {
        return;
    }
    // Since each target saves what it finds, pairs of different targets can be nested if the inner
    // one ends first.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, _savedViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
    _inUse = true;
}

void FrameBuffer::end()
{
    if (!_inUse) {
        return;
    }
    _inUse = false;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_savedFramebuffer));
    glViewport(_savedViewport[0], _savedViewport[1], _savedViewport[2], _savedViewport[3]);
}

void FrameBuffer::clear(const Color4F& colour, float depth)
{
    // For a depth-only target `_colorTexture` is 0, so the mask holds the depth bit alone.
    clearBuffers(GL_DEPTH_BUFFER_BIT | (_colorTexture != 0 ? GL_COLOR_BUFFER_BIT : 0u), colour, depth);
}

void FrameBuffer::clearDepth(float depth)
{
    // The colour is only a filler, as the mask leaves the colour buffer out.
    clearBuffers(GL_DEPTH_BUFFER_BIT, Color4F(0.0f, 0.0f, 0.0f, 0.0f), depth);
}

void FrameBuffer::clearBuffers(unsigned int mask, const Color4F& colour, float depth)
{
    if (_framebuffer == 0) {
        return;
    }
    GLint previousFramebuffer = 0;
    // Between `begin` and `end` the target is taken to be bound already, so nothing is bound or
    // restored.
    if (!_inUse) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    GLboolean depthWrite = GL_TRUE;
    GLfloat clearDepth = 1.0f;
    GLfloat clearColour[4] = {};
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    // `glClear` obeys the depth write mask; with writing switched off by earlier drawing, the
    // depth would stay as it was.
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(mask);
    // Puts back the values read above, so that later drawing and clears elsewhere see no change.
    glDepthMask(depthWrite);
    glClearDepth(clearDepth);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (!_inUse) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    }
}

} // namespace engine
