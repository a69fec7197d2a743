/*
 * Makes and copies reference-counted descriptions of a picture inside a texture. The public
 * factories and clone end in make, which fills the fields and autoreleases the result, so a caller
 * that keeps a frame must retain it.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    return texture == nullptr ? nullptr : make(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::make(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize)
{
    auto* frame = new SpriteFrame();
    // Goes through setTexture so that the frame takes its own reference, which the destructor
    // releases.
    frame->setTexture(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    if (_texture != nullptr) {
        _texture->release();
    }
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    assignRetained(_texture, texture);
}

SpriteFrame* SpriteFrame::clone() const
{
    // Calls make directly, without the null check of createWithTexture, so a frame whose texture
    // was set to null is still copied.
    return make(_texture, _rect, _rotated, _offset, _originalSize);
}

} // namespace engine
