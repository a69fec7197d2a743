/*
 * Builds a texture with a framebuffer and a sprite on it, then records captures as commands in the
 * renderer's queue. A capture is three entries: a custom command, a group that takes in what is
 * added until `end`, and a second custom command. The framebuffer and projection change only when
 * the renderer runs the two custom commands around the group. The queue holds pointers to these
 * members, so the node has to stay alive until the queue has run.
 */
#include "engine/renderer/RenderTexture.h"

#include "engine/director/Director.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"

#include <GL/glew.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <vector>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height)
{
    return initAndAutorelease(new RenderTexture(),
                              [=](RenderTexture* texture) { return texture->initWithWidthAndHeight(width, height); });
}

RenderTexture::~RenderTexture()
{
    if (_sprite != nullptr) {
        _sprite->release();
    }
    if (_frameBuffer != nullptr) {
        _frameBuffer->release();
    }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height)
{
    // Refused once a framebuffer exists, so retained members are not overwritten. The context is
    // tested before the first OpenGL call, which needs one.
    if (_frameBuffer != nullptr || SDL_GL_GetCurrentContext() == nullptr || width < 1 || height < 1) {
        return false;
    }
    GLint maxTextureSize = 0;
    GLint maxRenderbufferSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize);
    if (width > maxTextureSize || height > maxTextureSize || width > maxRenderbufferSize ||
        height > maxRenderbufferSize) {
        return false;
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    // Four zero bytes a texel, so 256 × 128 takes 131072. The sizes are widened before
    // multiplying, since the product of two large ints could overflow.
    const std::vector<uint8_t> transparent(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    auto* texture = new Texture2D();
    const bool made = texture->initWithData(transparent.data(), transparent.size(), Texture2D::PixelFormat::RGBA8888,
                                            width, height, Size(static_cast<float>(width), static_cast<float>(height)));
    // Puts back the binding read above, whether or not the texture was made.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    texture->setPremultipliedAlpha(true);
    _frameBuffer = made ? FrameBuffer::createWithTexture(texture) : nullptr;
    if (_frameBuffer != nullptr) {
        _frameBuffer->retain();
        _sprite = Sprite::createWithTexture(texture);
    }
    // Gives up the reference that came with `new`, on the failure path too.
    texture->release();
    if (_sprite == nullptr) {
        return false;
    }
    _sprite->retain();
    _sprite->setScaleY(-1.0f);
    _width = width;
    _height = height;
    _beginCommand.func = [this] { onBegin(); };
    _endCommand.func = [this] { onEnd(); };
    return true;
}

void RenderTexture::begin()
{
    // Captures do not nest: a second `begin` is ignored, and the first `end` closes the capture.
    if (_capturing) {
        return;
    }
    _capturing = true;
    _clearOnBegin = false;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // All three commands carry the same global order, and the renderer's sort is stable, so they
    // stay in the sequence begin, group, end.
    _beginCommand.init(_globalZOrder);
    renderer->addCommand(&_beginCommand);
    _groupCommand.init(_globalZOrder);
    renderer->pushGroup(&_groupCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    if (_capturing) {
        return;
    }
    begin();
    // Set after `begin`, which resets the flag; the clear itself waits for `onBegin`.
    _clearOnBegin = true;
    _clearColor = Color4F(r, g, b, a);
}

void RenderTexture::end()
{
    if (!_capturing) {
        return;
    }
    _capturing = false;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // Closed before the end command is queued, which would otherwise land inside the group and be
    // sorted among its contents.
    renderer->popGroup();
    _endCommand.init(_globalZOrder);
    renderer->addCommand(&_endCommand);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void RenderTexture::onBegin()
{
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    const Size winSize = director->getWinSize();
    if (winSize.width > 0.0f && winSize.height > 0.0f) {
        // For a 960 × 640 window and a 480 × 320 texture the scale is 2, so 480 units fill the
        // texture's width instead of half the window's.
        director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                                 Mat4::createScale(Vec3(winSize.width / static_cast<float>(_width),
                                                        winSize.height / static_cast<float>(_height), 1.0f)));
    }
    _frameBuffer->begin();
    if (_clearOnBegin) {
        _frameBuffer->clear(_clearColor);
    }
}

// Undoes `onBegin` in reverse; the projection popped here is the one pushed there.
void RenderTexture::onEnd()
{
    _frameBuffer->end();
    Director::getInstance()->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    // The sprite is visited from `draw` and is not added as a child, so the mask is handed on
    // here.
    if (_sprite != nullptr) {
        _sprite->setCameraMask(mask, applyChildren);
    }
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (_sprite != nullptr) {
        _sprite->visit(renderer, transform, flags);
    }
}

} // namespace engine
