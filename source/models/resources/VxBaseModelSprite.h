#pragma once

#include "core/VxLineRate.h"
#include "core/VxModel.h"
#include "engine/math/Size.h"

#include <string>

class VxAttributeBool;
class VxAttributePoint;
class VxAttributeRect;
class VxAttributeSize;
class VxAttributeString;

namespace engine {
class Sprite;
class SpriteFrame;
class Texture2D;
} // namespace engine

// The attributes of an image resource, in their order: "Size", "Source
// Rect", "SourceSize", "Format" (the file extension, "png"), "Offset", "Has
// Alpha" and "Image Hash".
class VxBaseModelSprite : public VxModel {
public:
    explicit VxBaseModelSprite(const std::string& name);
    // Binds the members to the copy's attributes of the same names.
    VxBaseModelSprite(const VxBaseModelSprite& source);

    // The image file: DATA/images/VxModelSprite_ID<id>.<format>.
    virtual std::string imagePath() const;
    // The effect variant of the image: DATA/effects/VxModelSprite_ID<id>.<format>.
    virtual std::string effectPath() const;
    // The name of the image's frame in the atlases: "VxModelSprite_ID<id>".
    std::string spriteFrameName() const;

    // Engine objects, main thread only.
    // A sprite showing spriteFrame(), anchored at its centre,
    // autoreleased; null without a frame.
    engine::Sprite* createSprite() const;
    // The cached frame spriteFrameName(): an atlas's, else the whole image
    // file imagePath() in a texture of the frame's own (linear, clamped to
    // its edges), cached under that name when first asked for; null (and an
    // error line naming the frame and the file, and what is wrong with a
    // file that is there: no picture, or larger than Image::tooLarge allows) when
    // neither can be drawn.
    engine::SpriteFrame* spriteFrame() const;
    // The image as a texture of its own: the effect file when there is one,
    // else the image file, through the texture cache (a texture loaded here
    // for the first time filters linearly and repeats); null when neither
    // can be loaded.
    engine::Texture2D* texture() const;

    engine::Size size() const;
    engine::Size sourceSize() const;
    // The "Format" text as stored (resource paths use it only when it is a
    // short alphanumeric extension, else "png").
    std::string format() const;

protected:
    VxAttributeSize* m_size = nullptr;
    VxAttributeRect* m_sourceRect = nullptr;
    VxAttributeSize* m_sourceSize = nullptr;
    VxAttributeString* m_format = nullptr;
    VxAttributePoint* m_offset = nullptr;
    VxAttributeBool* m_hasAlpha = nullptr;
    VxAttributeString* m_imageHash = nullptr;

private:
    // The error lines of a frame asked for but found nowhere.
    mutable VxLineRate m_missingFrameLines;
};
