/*
 * Sets up the attributes that describe a ground and reads their values back through getters. The
 * name constructor creates each attribute on the model and keeps a raw pointer to it; the copy
 * constructor lets the base copy the attributes first and then finds them again by name. Every
 * getter but the missing texture text goes through valueOf, so the pointers are the one link
 * between the getters and the attributes.
 */
#include "models/entities/VxModelEntityGround.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityGround, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityGround()
{
    return adoptModel(new VxModelEntityGround("Ground"));
}

namespace {

constexpr float kLargestSide = 300.0f;

// Both sides share these bounds, so length and width cannot drift apart in their limits.
void limitSide(VxAttributeFloat* side)
{
    side->setMinimum(0.0f);
    side->setMaximum(kLargestSide);
}

} // namespace

VxModelEntityGround::VxModelEntityGround(const std::string& name) : VxModelEntity(name)
{
    m_groundType = new VxAttributeStringList("Ground Type", this);
    m_texture = new VxAttributeSprite("Texture", this);
    m_texture->setExcludedFromAtlas(true);
    m_texture->setOptionFlag(false);
    m_color = new VxAttributeColor("Color", this);
    m_textureScale = new VxAttributePoint("Texture Scale", this);
    m_textureOffset = new VxAttributePoint("Texture Offset", this);
    m_infinite = new VxAttributeBool("Infinite", this);
    m_length = new VxAttributeFloat("Length", this);
    m_width = new VxAttributeFloat("Width", this);
    // The colour is written straight through the reference that value() returns, so no setter
    // reports it; the notification on the following line has to be sent by hand.
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    m_color->notifyChanged(kValueChanged);
    m_textureScale->setValue(engine::Vec2(1.0f, 1.0f), true);
    m_textureOffset->setValue(engine::Vec2(0.0f, 0.0f), true);
    limitSide(m_length);
    limitSide(m_width);
}

// The base must have copied the attributes before the lookups run, which C++ ensures by
// initialising it first. Each string has to match the one in the constructor above.
VxModelEntityGround::VxModelEntityGround(const VxModelEntityGround& source)
    : VxModelEntity(source), m_groundType(boundAttribute<VxAttributeStringList>(*this, "Ground Type")),
      m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_textureScale(boundAttribute<VxAttributePoint>(*this, "Texture Scale")),
      m_textureOffset(boundAttribute<VxAttributePoint>(*this, "Texture Offset")),
      m_infinite(boundAttribute<VxAttributeBool>(*this, "Infinite")),
      m_length(boundAttribute<VxAttributeFloat>(*this, "Length")),
      m_width(boundAttribute<VxAttributeFloat>(*this, "Width"))
{
}

std::string VxModelEntityGround::groundType() const
{
    return valueOf(m_groundType);
}

std::shared_ptr<VxModelSpriteContainer> VxModelEntityGround::textureSprite() const
{
    return valueOf(m_texture);
}

std::string VxModelEntityGround::missingTextureText() const
{
    // Calls the attribute itself rather than valueOf, hence its own null check.
    return m_texture != nullptr ? m_texture->unresolvedText() : std::string();
}

engine::Color4F VxModelEntityGround::color() const
{
    return valueOf(m_color);
}

engine::Vec2 VxModelEntityGround::textureScale() const
{
    return valueOf(m_textureScale);
}

engine::Vec2 VxModelEntityGround::textureOffset() const
{
    return valueOf(m_textureOffset);
}

bool VxModelEntityGround::infinite() const
{
    return valueOf(m_infinite);
}

float VxModelEntityGround::length() const
{
    return valueOf(m_length);
}

float VxModelEntityGround::width() const
{
    return valueOf(m_width);
}
