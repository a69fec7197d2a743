#pragma once

#include "core/VxModel.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "models/VxChildList.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeFloat;
class VxModelSprite;

namespace engine {
class Sprite;
class SpriteFrame;
class Texture2D;
} // namespace engine

// The attributes of a sequence of images played as a frame animation, in
// their order: "Animation Speed" (1), "Duration", "Excluded From Atlas" and
// "Has Alpha". The sprites are the children that are exactly sprites, in the
// order they were added.
class VxBaseModelSpriteContainer : public VxModel {
public:
    explicit VxBaseModelSpriteContainer(const std::string& name);
    // Binds the members to the copy's attributes and takes the offset; the
    // sprite list fills as the copy's children are added.
    VxBaseModelSpriteContainer(const VxBaseModelSpriteContainer& source);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    const std::vector<std::shared_ptr<VxModelSprite>>& sprites() const { return m_sprites.items(); }
    // The offset of a collision box fitted to the first frame.
    engine::Vec2 offset() const { return m_offset; }

    float animationSpeed() const;
    bool excludedFromAtlas() const;
    // Whether the images have an alpha channel ("Has Alpha").
    bool hasAlpha() const;
    // Through the attribute's setter: stored and notified only on a change.
    void setExcludedFromAtlas(bool excluded);

    // Engine objects, main thread only.
    // A sprite showing the first image, autoreleased and retained once more
    // for the caller (who releases that reference). With more than one image
    // it runs an action tagged kFrameAnimationTag that shows every image
    // that has a frame, each for (1/30) / speed / "Animation Speed" seconds,
    // once or, with `loop`, for ever; a speed product of 0 or less leaves the
    // sprite still. Null (and a log line) without sprites or when the first
    // image has no frame.
    engine::Sprite* getSprite(float speed, bool loop) const;
    // The frame of the image at the index, taken modulo the number of
    // images; null when that image has no frame, and (with a log line) when
    // there are no images.
    engine::SpriteFrame* getSpriteFrame(unsigned int index) const;
    // The separate texture of the image at the index; null past the end.
    engine::Texture2D* textureAt(unsigned int index) const;
    // What the line of a model whose "Texture" names this container says
    // when textureAt(0) is null: the container and the file of its first
    // image ("names <class> <id> "<name>", whose image <file> is missing or
    // cannot be read; drawn without it").
    std::string missingImageText() const;

    static constexpr int kFrameAnimationTag = 76;

    // The index of the sprite shown at a time: trunc("Animation Speed" x
    // time x 30) modulo the number of sprites; 0 for a negative or undefined
    // product. The container must not be empty.
    std::size_t frameIndexAt(float time) const;
    // The "Size", respectively "SourceSize", of the sprite shown at the
    // time; a zero size when there are no sprites.
    engine::Size sizeAtTime(float time) const;
    engine::Size sourceSizeAtTime(float time) const;

protected:
    VxAttributeFloat* m_animationSpeed = nullptr;
    VxAttributeFloat* m_duration = nullptr;
    VxAttributeBool* m_excludedFromAtlas = nullptr;
    VxAttributeBool* m_hasAlpha = nullptr;

private:
    VxChildList<VxModelSprite, kExactCast> m_sprites;
    engine::Vec2 m_offset;
};
