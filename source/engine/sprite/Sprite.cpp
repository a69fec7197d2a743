/*
 * Builds and keeps up to date the single textured quad that a sprite node hands to the renderer.
 * The init methods lead to initWithTexture, and from there to setTexture and setTextureRect, which
 * fill the shared state: texture, blend function, colours, texture coordinates and corner
 * positions. Order matters, because setTextureRect reads the texture's size and the centre offset,
 * so both must be in place before it runs. draw then sends the finished quad with a program state,
 * fetching the built-in one when none is set.
 */
#include "engine/sprite/Sprite.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

Sprite* Sprite::create()
{
    return initAndAutorelease(new Sprite(), [](Sprite* sprite) { return sprite->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return initAndAutorelease(new Sprite(), [&filename](Sprite* sprite) { return sprite->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture == nullptr ? nullptr : createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return texture == nullptr ? nullptr : createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (texture == nullptr) {
        return nullptr;
    }
    return initAndAutorelease(new Sprite(),
                              [&](Sprite* sprite) { return sprite->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    return initAndAutorelease(new Sprite(),
                              [spriteFrame](Sprite* sprite) { return sprite->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (frame == nullptr) {
        log("[Sprite] no sprite frame named %s", spriteFrameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    assignRetained(_texture, nullptr);
    assignRetained(_programState, nullptr);
}

bool Sprite::init()
{
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _unflippedOffsetPositionFromCenter = Vec2();
    setTexture(texture);
    // setTexture returns early when the texture is unchanged, as with a null texture on a new
    // sprite, so blending and colour are set here explicitly.
    updateBlendFunc();
    updateColor();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (spriteFrame == nullptr ||
        !initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated())) {
        return false;
    }
    // initWithTexture has cleared the offset and used the trimmed size as the content size; this
    // second pass puts in the frame's offset and untrimmed size.
    setSpriteFrame(spriteFrame);
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture != nullptr && initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == _texture) {
        return;
    }
    assignRetained(_texture, texture);
    // A change of texture recomputes the blend function, replacing one given to setBlendFunc;
    // passing the current texture again leaves it alone.
    updateBlendFunc();
    // The coordinates are fractions of the texture's size, so the same rectangle needs new ones:
    // an edge at 64 pixels is 0.5 on a texture 128 wide and 0.25 on one 256 wide.
    setTextureCoords(_rect);
    updateColor();
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    setTexture(texture);
    // setTextureRect adds this offset, so one left by an earlier sprite frame would shift the
    // whole picture.
    _unflippedOffsetPositionFromCenter = Vec2();
    setTextureRect(texture != nullptr ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::updateBlendFunc()
{
    _blendFunc = quadBlendFunc(_texture != nullptr && _texture->hasPremultipliedAlpha());
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    // Set before setTextureCoords, which chooses the corner mapping by this flag.
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    // Finds the lower left corner of the trimmed rectangle inside the untrimmed area. With a
    // content size of 100 × 80, a rectangle of 60 × 40 and a centre offset of (5, -10), it is (5 +
    // 20, -10 + 20) = (25, 10), and the quad spans x 25 to 85 and y 10 to 50.
    _offsetPosition = _unflippedOffsetPositionFromCenter +
                      Vec2((_contentSize.width - rect.size.width) / 2, (_contentSize.height - rect.size.height) / 2);
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + rect.size.width;
    const float y2 = y1 + rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0.0f);
    _quad.br.vertices = Vec3(x2, y1, 0.0f);
    _quad.tl.vertices = Vec3(x1, y2, 0.0f);
    _quad.tr.vertices = Vec3(x2, y2, 0.0f);
}

void Sprite::setVertexRect(const Rect& rect)
{
    _rect = rect;
}

void Sprite::setTextureCoords(const Rect& rect)
{
    // Without a texture the 1 × 1 white texture is sampled.
    const bool sized = _texture != nullptr && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0;
    const float width = sized ? static_cast<float>(_texture->getPixelsWide()) : 1.0f;
    const float height = sized ? static_cast<float>(_texture->getPixelsHigh()) : 1.0f;
    // The texture's rows run from its top: t grows downwards.
    const float left = rect.origin.x / width;
    const float top = rect.origin.y / height;
    // Width and height trade places in the texture. A 30 × 40 rectangle at (10, 20) in a 100 × 100
    // texture covers u 0.1 to 0.5 and v 0.2 to 0.5, and the picture's bottom left corner is read
    // from the top left of that area.
    if (_rectRotated) {
        const float right = (rect.origin.x + rect.size.height) / width;
        const float bottom = (rect.origin.y + rect.size.width) / height;
        _quad.bl.u = left, _quad.bl.v = top;
        _quad.br.u = left, _quad.br.v = bottom;
        _quad.tl.u = right, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = bottom;
    } else {
        const float right = (rect.origin.x + rect.size.width) / width;
        const float bottom = (rect.origin.y + rect.size.height) / height;
        _quad.bl.u = left, _quad.bl.v = bottom;
        _quad.br.u = right, _quad.br.v = bottom;
        _quad.tl.u = left, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = top;
    }
}

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame)
{
    if (spriteFrame == nullptr) {
        return;
    }
    _unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    setTexture(spriteFrame->getTexture());
    setTextureRect(spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // The original size is not compared, so frames that differ in nothing else both count as
    // displayed.
    return frame != nullptr && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

void Sprite::setGLProgramState(GLProgramState* state)
{
    assignRetained(_programState, state);
}

void Sprite::setGLProgram(GLProgram* program)
{
    setGLProgramState(program != nullptr ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

GLProgram* Sprite::getGLProgram() const
{
    return _programState != nullptr ? _programState->getGLProgram() : nullptr;
}

void Sprite::updateColor()
{
    // The vertex colour depends on whether the texture has premultiplied alpha, so a change of
    // texture has to run this again.
    _quad.setColor(
        quadColor(_displayedColor, _displayedOpacity, _texture != nullptr && _texture->hasPremultipliedAlpha()));
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    // An empty rectangle has nothing to show, as in a new empty sprite or after a file failed to
    // load. This returns before the program state is fetched, so getGLProgram can stay null for
    // such a sprite.
    if (_rect.size.width <= 0.0f || _rect.size.height <= 0.0f) {
        return;
    }
    if (_programState == nullptr) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
        if (_programState == nullptr) {
            return;
        }
    }
    _quadCommand.init(_globalZOrder, _texture != nullptr ? _texture->getName() : 0, _programState, _blendFunc, &_quad,
                      1, transform);
    renderer->addCommand(&_quadCommand);
}

} // namespace engine
