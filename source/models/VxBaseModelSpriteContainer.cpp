/*
 * Keeps the sprites of an animation and answers which one shows at a given time. The child hooks
 * pass changes to the base class and then to m_sprites, so the sprite list follows the model's
 * children. The size queries go through frameIndexAt, which turns seconds into a looping index.
 */
#include "models/VxBaseModelSpriteContainer.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/VxModelSprite.h"

#include <cmath>

VxBaseModelSpriteContainer::VxBaseModelSpriteContainer(const std::string& name) : VxModel(name)
{
    m_animationSpeed = new VxAttributeFloat("Animation Speed", this);
    m_animationSpeed->setValue(1.0f, true);
    m_duration = new VxAttributeFloat("Duration", this);
    m_excludedFromAtlas = new VxAttributeBool("Excluded From Atlas", this);
    m_hasAlpha = new VxAttributeBool("Has Alpha", this);
}

// m_sprites is not in this list, so a copy does not take over the source's sprites here;
// childAdded is what fills it.
VxBaseModelSpriteContainer::VxBaseModelSpriteContainer(const VxBaseModelSpriteContainer& source)
    : VxModel(source),
      m_animationSpeed(boundAttribute<VxAttributeFloat>(*this, "Animation Speed")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration")),
      m_excludedFromAtlas(boundAttribute<VxAttributeBool>(*this, "Excluded From Atlas")),
      m_hasAlpha(boundAttribute<VxAttributeBool>(*this, "Has Alpha")),
      m_offset(source.m_offset)
{
}

void VxBaseModelSpriteContainer::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    m_sprites.childAdded(child);
}

void VxBaseModelSpriteContainer::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    m_sprites.childRemoved(child);
}

void VxBaseModelSpriteContainer::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    m_sprites.clear();
}

float VxBaseModelSpriteContainer::animationSpeed() const
{
    return valueOf(m_animationSpeed);
}

bool VxBaseModelSpriteContainer::excludedFromAtlas() const
{
    return valueOf(m_excludedFromAtlas);
}

void VxBaseModelSpriteContainer::setExcludedFromAtlas(bool excluded)
{
    if (m_excludedFromAtlas) {
        m_excludedFromAtlas->setValue(excluded, false);
    }
}

std::size_t VxBaseModelSpriteContainer::frameIndexAt(float time) const
{
    // Speed 1 plays 30 frames a second: at 0.5 seconds frame 15 is reached, and with 4 sprites 15
    // modulo 4 gives index 3.
    float frame = animationSpeed() * time * 30.0f;
    std::size_t count = sprites().size();
    // The negated comparison also catches NaN, and converting NaN or an infinity to an integer is
    // undefined. A zero count would make fmod return NaN.
    if (!(frame >= 0.0f) || !std::isfinite(frame) || count == 0) {
        return 0;
    }
    // fmod is exact, so for every frame number a 32-bit counter can hold
    // this is the counter modulo the count.
    return static_cast<std::size_t>(std::fmod(std::trunc(frame), static_cast<float>(count)));
}

engine::Size VxBaseModelSpriteContainer::sizeAtTime(float time) const
{
    // frameIndexAt returns 0 for an empty list too, so emptiness is tested before indexing.
    return sprites().empty() ? engine::Size() : sprites()[frameIndexAt(time)]->size();
}

engine::Size VxBaseModelSpriteContainer::sourceSizeAtTime(float time) const
{
    return sprites().empty() ? engine::Size() : sprites()[frameIndexAt(time)]->sourceSize();
}
