/*
 * Holds the settings of a trail: its switch, position, colour, texture, fade, width and blending.
 * The name constructor creates the attributes and gives some of them starting values, the copy
 * constructor finds the copied attributes by name, and the getters hand the current values to
 * whoever draws the trail. No drawing is done here.
 */
#include "models/components/VxModelComponentTrail.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTrail, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTrail()
{
    return adoptModel(new VxModelComponentTrail("Trail"));
}

// The attributes are created in the order in which the class declares its members, whatever the
// order of this list; moving a member in the header therefore changes the creation order.
VxModelComponentTrail::VxModelComponentTrail(const std::string& name)
    : VxModelComponent(name), m_enabled(new VxAttributeBool("Enabled", this)),
      m_position(new VxAttributeVector3D("Position", this)), m_color(new VxAttributeColor("Color", this)),
      m_texture(new VxAttributeSprite("Texture", this)), m_fade(new VxAttributeFloat("Fade", this)),
      m_width(new VxAttributeFloat("Width", this)), m_blending(new VxAttributeStringList("Blending", this))
{
    m_enabled->setConnectionType(kConnectionInput, true);
    // Opaque white on the 0 to 255 scale. It is assigned through the reference that value()
    // returns, so setValue() and its notification are not involved.
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    m_texture->setExcludedFromAtlas(true);
    m_texture->setOptionFlag(false);
    // The true makes the change silent, as no one needs to hear of a starting value.
    m_fade->setValue(1.0f, true);
    m_width->setValue(30.0f, true);
}

// A lookup needs both the name and the attribute class used above, so a change to either must be
// made in both constructors.
VxModelComponentTrail::VxModelComponentTrail(const VxModelComponentTrail& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_fade(boundAttribute<VxAttributeFloat>(*this, "Fade")),
      m_width(boundAttribute<VxAttributeFloat>(*this, "Width")),
      m_blending(boundAttribute<VxAttributeStringList>(*this, "Blending"))
{
}

bool VxModelComponentTrail::enabled() const
{
    return valueOf(m_enabled);
}

engine::Vec3 VxModelComponentTrail::position() const
{
    return valueOf(m_position);
}

engine::Color4F VxModelComponentTrail::color() const
{
    return valueOf(m_color);
}

std::shared_ptr<VxModelSpriteContainer> VxModelComponentTrail::texture() const
{
    return valueOf(m_texture);
}

float VxModelComponentTrail::fade() const
{
    return valueOf(m_fade);
}

float VxModelComponentTrail::width() const
{
    return valueOf(m_width);
}

std::string VxModelComponentTrail::blending() const
{
    return valueOf(m_blending);
}
