/*
 * Builds a sprite of one colour from a single pixel uploaded as a texture whose content size is
 * the wanted size.
 */
#include "player/interface/VxSolidColorSprite.h"

#include "engine/math/Rect.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"

engine::Sprite* createSolidColorSprite(const engine::Size& size, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a)
{
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr) {
        return nullptr;
    }
    const std::uint8_t colour[4] = {r, g, b, a};
    auto* texture = new engine::Texture2D();
    if (texture->initWithData(colour, sizeof(colour), engine::Texture2D::PixelFormat::RGBA8888, 1, 1, size)) {
        sprite->setTexture(texture);
    }
    // Gives up the reference that new created. The sprite keeps its own after setTexture; if the
    // upload failed, this release frees the texture.
    texture->release();
    sprite->setTextureRect(engine::Rect(0.0f, 0.0f, size.width, size.height));
    return sprite;
}
