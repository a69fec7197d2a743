/*
 * Gives an asset its collision shape, collision group and idle animation. The group is kept as
 * text in an attribute and cached as a number, which is refreshed after unpacking and whenever
 * that attribute changes. The collision polygon is made through the model store the first time a
 * box is needed, and fitting an idle animation sets the frames and the box together.
 */
#include "models/VxModelAsset.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeAnimation.h"
#include "core/attributes/VxAttributeShape.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/VxModelAnimation.h"
#include "models/VxModelPolygon.h"
#include "models/VxModelSpriteContainer.h"

#include <cstdint>
#include <limits>

VX_DEFINE_MODEL_CLASS(VxModelAsset, VxModelCompound)

std::shared_ptr<VxModel> createVxModelAsset()
{
    return adoptModel(new VxModelAsset(""));
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal number the way the standard conversion reads one (blanks, a
// sign, digits, the rest ignored), without its errors: 0 when there is no
// number or when it does not fit 32 bits.
std::int32_t parseGroupNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        return 0;
    }
    // The negative range reaches one further than the positive one: "-2147483648" is accepted,
    // while "2147483648" gives 0.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit value far from overflow however long the text
        // is. For " -12ab" the loop reaches 12, stops at the letter and the result is -12.
        if (value > limit) {
            return 0;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

VxModelAsset::VxModelAsset(const std::string& name) : VxModelCompound(name)
{
    m_collisionShape = new VxAttributeShape("Collision Shape", this);
    m_collisionGroup = new VxAttributeStringList("Collision Group", this);
}

// The attribute pointers are found again in the copy, while the cached number is taken over as it
// is, without parsing the text again.
VxModelAsset::VxModelAsset(const VxModelAsset& source)
    : VxModelCompound(source),
      m_collisionShape(boundAttribute<VxAttributeShape>(*this, "Collision Shape")),
      m_collisionGroup(boundAttribute<VxAttributeStringList>(*this, "Collision Group")),
      m_collisionGroupNumber(source.m_collisionGroupNumber)
{
}

void VxModelAsset::unpackAttributes(const VxPackContext& context)
{
    VxModelCompound::unpackAttributes(context);
    // The base class has to read the group text first, or the number would come from the old text.
    updateCollisionGroupNumber();
}

void VxModelAsset::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxModelCompound::attributeChanged(attribute, kind);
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
    return shape && !shape->isEmpty() && shape->canCreateFixture(scaleX, scaleY);
}

void VxModelAsset::setCollisionBox(const engine::Size& size, const engine::Vec2& offset)
{
    if (!m_collisionShape) {
        return;
    }
    std::shared_ptr<VxModelPolygon> shape = collisionShape();
    // An existing polygon is reshaped in place; a new one is made and attached only when the
    // attribute holds none.
    if (!shape) {
        shape = VxModelController::getInstance()->createPolygon();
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
    // Without frames the asset gets a 10 by 10 box, and its idle animation stays as it was.
    if (!frameSource) {
        setCollisionBox(engine::Size(10.0f, 10.0f), engine::Vec2());
        return;
    }
    if (VxAttributeAnimation* idle = idleAnimationAttribute()) {
        idle->setFrameSource(frameSource);
        // The box follows the container's size at time 0 and its offset. It is set only when there
        // is an idle attribute to take the frames.
        setCollisionBox(frameSource->sizeAtTime(0.0f), frameSource->offset());
    }
}
