/*
 * Gives the mirror a colour attribute, a small collision square and a limit on its scale. Scale
 * changes arrive in attributeChanged, which limits each axis before the base class handles them.
 */
#include "models/objects/VxModelObjectMirror.h"

#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectMirror, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectMirror()
{
    return adoptModel(new VxModelObjectMirror("Mirror"));
}

namespace {

constexpr float kShapeSide = 10.0f;
// The largest scale a mirror takes on either axis.
constexpr double kMaximumScale = 40.96;

float limitedScale(float scale)
{
    // For example, -2 becomes 0, 3 stays 3 and 50 becomes 40.96.
    if (scale < 0.0f) {
        return 0.0f;
    }
    // The float nearest to 40.96 lies just below the double, so a scale already limited passes a
    // second check unchanged.
    return static_cast<double>(scale) > kMaximumScale ? static_cast<float>(kMaximumScale) : scale;
}

} // namespace

VxModelObjectMirror::VxModelObjectMirror(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)), m_color(new VxAttributeColor("Color", this))
{
    m_color->value() = engine::Color4F(255, 255, 255, 255);
}

VxModelObjectMirror::VxModelObjectMirror(const VxModelObjectMirror& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color"))
{
}

void VxModelObjectMirror::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxAttributePoint* scale = scaleAttribute();
    // The null test keeps a missing scale from matching a null attribute and then being
    // dereferenced.
    if (scale && attribute == scale) {
        const engine::Vec2 value = scale->value();
        scale->setValue(engine::Vec2(limitedScale(value.x), limitedScale(value.y)), false);
    }
    // Comes after the limiting, so the base class finds the corrected scale.
    VxModelObjectAsset::attributeChanged(attribute, kind);
}

std::shared_ptr<VxModel> VxModelObjectMirror::collisionShape() const
{
    return m_shape;
}

engine::Size VxModelObjectMirror::contentSize(float) const
{
    return engine::Size(60, 60);
}

engine::Color4F VxModelObjectMirror::color() const
{
    return valueOf(m_color);
}
