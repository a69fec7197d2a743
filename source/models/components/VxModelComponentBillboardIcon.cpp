/*
 * Holds the sprite, offset and size of an icon as named attributes. The first constructor creates
 * them and sets the defaults, the second binds a copy's members by name after the base class has
 * copied, and the getters read through those members.
 */
#include "models/components/VxModelComponentBillboardIcon.h"

#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentBillboardIcon, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentBillboardIcon()
{
    return adoptModel(new VxModelComponentBillboardIcon("Billboard Icon"));
}

VxModelComponentBillboardIcon::VxModelComponentBillboardIcon(const std::string& name) : VxModelComponent(name)
{
    m_texture = new VxAttributeSprite("Texture", this);
    // The copy constructor does not repeat this call, so a copy depends on the base copy to carry
    // the setting over.
    m_texture->setExcludedFromAtlas(true);
    m_position = new VxAttributeVector3D("Position", this);
    m_scale = new VxAttributePoint("Scale", this);
    // Scale starts at 1 on both axes, while Position is given no value here and keeps the one its
    // attribute begins with.
    m_scale->setValue(engine::Vec2(1.0f, 1.0f), false);
}

VxModelComponentBillboardIcon::VxModelComponentBillboardIcon(const VxModelComponentBillboardIcon& source)
    : VxModelComponent(source), m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_scale(boundAttribute<VxAttributePoint>(*this, "Scale"))
{
}

std::shared_ptr<VxModelSpriteContainer> VxModelComponentBillboardIcon::texture() const
{
    return valueOf(m_texture);
}

engine::Vec3 VxModelComponentBillboardIcon::position() const
{
    return valueOf(m_position);
}

engine::Vec2 VxModelComponentBillboardIcon::scale() const
{
    return valueOf(m_scale);
}
