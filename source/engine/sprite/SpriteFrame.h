#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <string>

namespace engine {

class Texture2D;

// A picture inside a texture: the rectangle it occupies (pixels, origin at
// the texture's top left; for a rotated frame the rectangle keeps the
// picture's own width and height while the texture holds it turned a quarter
// turn clockwise), the offset of that rectangle's centre from the centre of
// the untrimmed picture (y up), and the untrimmed picture's size.
class SpriteFrame : public Ref {
public:
    // The frame of the texture cached for the file; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // Autoreleased; null without a texture. The original size defaults to the rectangle's.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    // A new frame with the same values, autoreleased.
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    static SpriteFrame* make(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);

    Texture2D* _texture = nullptr; // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
