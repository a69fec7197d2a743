/*
 * Stores the settings of a blur effect as attributes: two unsigned counts and two offset vectors.
 * A new model creates them and fills in defaults; a copied one binds its members to its own
 * attributes by name and class. The getters read the current attribute values, so nothing is
 * cached in the model itself.
 */
#include "models/components/VxModelComponentGaussianBlurEffect.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentGaussianBlurEffect, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentGaussianBlurEffect()
{
    return adoptModel(new VxModelComponentGaussianBlurEffect("Gaussian Blur"));
}

// The attributes are created in the order the header declares the members, whatever the order of
// this list.
VxModelComponentGaussianBlurEffect::VxModelComponentGaussianBlurEffect(const std::string& name)
    : VxModelComponent(name), m_passesCount(new VxAttributeUInt("Passets Count", this)),
      m_blurSize(new VxAttributeUInt("Blur Size", this)),
      m_horizontalOffset(new VxAttributePoint("Horizontal Offset", this)),
      m_verticalOffset(new VxAttributePoint("Vertical Offset", this))
{
    m_passesCount->setValue(5u, true);
    m_blurSize->setValue(5u, true);
    m_horizontalOffset->setValue(engine::Vec2(1.0f, 1.0f), true);
    m_verticalOffset->setValue(engine::Vec2(1.0f, 1.0f), true);
}

// "Passets Count" must stay spelled as in the other constructor, since the lookup goes by that
// text and not by the member's name.
VxModelComponentGaussianBlurEffect::VxModelComponentGaussianBlurEffect(const VxModelComponentGaussianBlurEffect& source)
    : VxModelComponent(source), m_passesCount(boundAttribute<VxAttributeUInt>(*this, "Passets Count")),
      m_blurSize(boundAttribute<VxAttributeUInt>(*this, "Blur Size")),
      m_horizontalOffset(boundAttribute<VxAttributePoint>(*this, "Horizontal Offset")),
      m_verticalOffset(boundAttribute<VxAttributePoint>(*this, "Vertical Offset"))
{
}

std::uint32_t VxModelComponentGaussianBlurEffect::passesCount() const
{
    return valueOf(m_passesCount);
}

std::uint32_t VxModelComponentGaussianBlurEffect::blurSize() const
{
    return valueOf(m_blurSize);
}

engine::Vec2 VxModelComponentGaussianBlurEffect::horizontalOffset() const
{
    return valueOf(m_horizontalOffset);
}

engine::Vec2 VxModelComponentGaussianBlurEffect::verticalOffset() const
{
    return valueOf(m_verticalOffset);
}
