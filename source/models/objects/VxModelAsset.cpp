/*
 * Holds the collision shape and collision group of an asset, and fits that shape to a sprite
 * container when the idle animation is set from one. The group is stored as text with its parsed
 * number cached beside it, so each path that can alter the text, loading or a change notification,
 * ends by parsing it again. The idle animation is reached through a virtual accessor that gives
 * null here, which is why its users test the result first.
 */
#include "models/objects/VxModelAsset.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

VX_DEFINE_MODEL_CLASS(VxModelAsset, VxModelCompound)

std::shared_ptr<VxModel> createVxModelAsset()
{
    return adoptModel(new VxModelAsset(""));
}

namespace {

// A decimal number the way the standard conversion reads one (blanks, a
// sign, digits, the rest ignored), without its errors: 0 when there is no
// number or when it does not fit 32 bits.
std::int32_t parseGroupNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    // Without digits strtoll leaves end at the start, and a number too long for 64 bits comes back
    // clamped to the limits of long long, which the range test then rejects. So " 12abc" gives 12,
    // while "abc" and "3000000000" give 0.
    if (end == begin || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

VxModelAsset::VxModelAsset(const std::string& name) : VxModelCompound(name)
{
    m_collisionShape = new VxAttributeShape("Collision Shape", this);
    m_collisionGroup = new VxAttributeStringList("Collision Group", this);
}

// The number is copied from the source's cache instead of being parsed from the text again.
VxModelAsset::VxModelAsset(const VxModelAsset& source)
    : VxModelCompound(source), m_collisionShape(boundAttribute<VxAttributeShape>(*this, "Collision Shape")),
      m_collisionGroup(boundAttribute<VxAttributeStringList>(*this, "Collision Group")),
      m_collisionGroupNumber(source.m_collisionGroupNumber)
{
}

void VxModelAsset::unpackAttributes(const VxPackContext& context)
{
    VxModelCompound::unpackAttributes(context);
    // Must follow the base call, which reads the new text; parsed earlier, the number would still
    // belong to the old one.
    updateCollisionGroupNumber();
}

void VxModelAsset::initWithDictionary(const engine::__Dictionary* dictionary)
{
    VxModelCompound::initWithDictionary(dictionary);
    updateCollisionGroupNumber();
}

void VxModelAsset::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxModelCompound::attributeChanged(attribute, kind);
    // The null test matters while m_collisionGroup is itself still null: a null attribute would
    // otherwise count as a match.
    if (attribute && attribute == m_collisionGroup) {
        updateCollisionGroupNumber();
    }
}

void VxModelAsset::updateCollisionGroupNumber()
{
    m_collisionGroupNumber = parseGroupNumber(valueOf(m_collisionGroup));
}

std::shared_ptr<VxModel> VxModelAsset::frameSource() const
{
    VxAttributeAnimation* idle = idleAnimationAttribute();
    return idle ? idle->frameSource() : nullptr;
}

std::shared_ptr<VxModelPolygon> VxModelAsset::collisionShape() const
{
    return valueOf(m_collisionShape);
}

bool VxModelAsset::hasValidCollisionShape(float scaleX, float scaleY) const
{
    std::shared_ptr<VxModelPolygon> shape = collisionShape();
    // The order counts: the shape must exist before it is asked anything, and an empty one is
    // refused before the scale is tried.
    return shape && !shape->isEmpty() && shape->canCreateFixture(scaleX, scaleY);
}

void VxModelAsset::setCollisionBox(const engine::Size& size, const engine::Vec2& offset)
{
    if (!m_collisionShape) {
        return;
    }
    std::shared_ptr<VxModelPolygon> shape = collisionShape();
    if (!shape) {
        shape = VxModelController::getInstance()->createPolygon();
        // Stored in the attribute so that the next call finds this polygon and resizes it instead
        // of creating another.
        m_collisionShape->setValue(shape, false);
    }
    shape->setBox(size, offset, false);
}

void VxModelAsset::setIdleAnimation(const std::shared_ptr<VxModelAnimation>& animation)
{
    if (VxAttributeAnimation* idle = idleAnimationAttribute()) {
        idle->setValue(animation, false);
    }
}

void VxModelAsset::setIdleAnimationFitted(const std::shared_ptr<VxModelSpriteContainer>& frameSource)
{
    if (!frameSource) {
        setCollisionBox(engine::Size(10.0f, 10.0f), engine::Vec2());
        return;
    }
    // An asset without an idle animation keeps its old box too, whereas the empty source above
    // sets the 10 x 10 box on such an asset as well.
    if (VxAttributeAnimation* idle = idleAnimationAttribute()) {
        idle->setFrameSource(frameSource);
        setCollisionBox(frameSource->sizeAtTime(0.0f), frameSource->offset());
    }
}
