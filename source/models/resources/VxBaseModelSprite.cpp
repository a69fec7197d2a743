#include "models/resources/VxBaseModelSprite.h"

#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/resources/VxResourcePaths.h"

namespace {

const char* const kFrameStem = "VxModelSprite_ID";

// OpenGL enumerants of the parameters given to newly loaded textures.
const unsigned int kLinear = 0x2601;
const unsigned int kLinearMipmapLinear = 0x2703;
const unsigned int kRepeat = 0x2901;

// The texture of the file, newly loaded into the cache with linear
// filtering and repeating; null when the file is missing or unreadable.
engine::Texture2D* loadRepeatingTexture(const std::string& path)
{
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        return nullptr;
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (texture) {
        texture->setTexParameters({texture->hasMipmaps() ? kLinearMipmapLinear : kLinear, kLinear, kRepeat, kRepeat});
    }
    return texture;
}

// The sprite's file in that folder of the data directory.
std::string fileIn(const char* folder, std::uint32_t id, const std::string& format)
{
    return resourcePath(VxModelController::getInstance()->dataPath() + folder, kFrameStem, id,
                        resourceExtension(format, "png"));
}

} // namespace

VxBaseModelSprite::VxBaseModelSprite(const std::string& name) : VxModel(name)
{
    m_size = new VxAttributeSize("Size", this);
    m_sourceRect = new VxAttributeRect("Source Rect", this);
    m_sourceSize = new VxAttributeSize("SourceSize", this);
    m_format = new VxAttributeString("Format", this);
    m_format->setValue("png", true);
    m_offset = new VxAttributePoint("Offset", this);
    m_hasAlpha = new VxAttributeBool("Has Alpha", this);
    m_imageHash = new VxAttributeString("Image Hash", this);
}

VxBaseModelSprite::VxBaseModelSprite(const VxBaseModelSprite& source)
    : VxModel(source), m_size(boundAttribute<VxAttributeSize>(*this, "Size")),
      m_sourceRect(boundAttribute<VxAttributeRect>(*this, "Source Rect")),
      m_sourceSize(boundAttribute<VxAttributeSize>(*this, "SourceSize")),
      m_format(boundAttribute<VxAttributeString>(*this, "Format")),
      m_offset(boundAttribute<VxAttributePoint>(*this, "Offset")),
      m_hasAlpha(boundAttribute<VxAttributeBool>(*this, "Has Alpha")),
      m_imageHash(boundAttribute<VxAttributeString>(*this, "Image Hash"))
{
}

std::string VxBaseModelSprite::imagePath() const
{
    return fileIn("/images/", id(), format());
}

std::string VxBaseModelSprite::effectPath() const
{
    return fileIn("/effects/", id(), format());
}

std::string VxBaseModelSprite::spriteFrameName() const
{
    return kFrameStem + std::to_string(id());
}

engine::Size VxBaseModelSprite::size() const
{
    return valueOf(m_size);
}

engine::Size VxBaseModelSprite::sourceSize() const
{
    return valueOf(m_sourceSize);
}

std::string VxBaseModelSprite::format() const
{
    return valueOf(m_format);
}

engine::Sprite* VxBaseModelSprite::createSprite() const
{
    engine::SpriteFrame* frame = spriteFrame();
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (sprite) {
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    return sprite;
}

engine::SpriteFrame* VxBaseModelSprite::spriteFrame() const
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::string name = spriteFrameName();
    if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
        return frame;
    }
    // A sprite outside the atlases is an image file of its own: its frame
    // is the whole picture, kept under the frame's name from then on. The
    // frame holds a texture of its own, drawn as a sprite is (linear,
    // clamped to its edges), apart from the file's texture in the cache,
    // which a ground or a 3D model repeats (texture()).
    const std::string image = imagePath();
    auto* picture = new engine::Image();
    engine::Texture2D* texture = nullptr;
    std::string refusal = "cannot be made a texture";
    if (picture->initWithImageFile(image)) {
        texture = new engine::Texture2D();
        if (!texture->initWithImage(picture)) {
            texture->release();
            texture = nullptr;
        }
    } else {
        refusal = picture->describeRefusal();
    }
    picture->release();
    if (!texture) {
        // Each object made of the sprite asks again: one line a second at
        // most.
        if (const std::size_t asked = m_missingFrameLines.count()) {
            const std::string file = engine::FileUtils::getInstance()->isFileExist(image)
                                         ? ", and its image file " + image + " " + refusal
                                         : " and no image file " + image;
            const std::string times = asked > 1 ? " (" + std::to_string(asked) + " times since the last line)" : "";
            log("E: [VxModelSprite] no sprite frame named %s in the atlases%s%s", name.c_str(), file.c_str(),
                times.c_str());
        }
        return nullptr;
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
    texture->release();
    frames->addSpriteFrame(frame, name);
    return frame;
}

engine::Texture2D* VxBaseModelSprite::texture() const
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::string effect = effectPath();
    if (engine::Texture2D* cached = cache->getTextureForKey(effect)) {
        return cached;
    }
    if (engine::Texture2D* loaded = loadRepeatingTexture(effect)) {
        return loaded;
    }
    const std::string image = imagePath();
    if (engine::Texture2D* cached = cache->getTextureForKey(image)) {
        return cached;
    }
    return loadRepeatingTexture(image);
}
