/*
 * Supplies a light's radius, colour and shadow switch, along with a collision square and a content
 * size that are both fixed. A new light starts white with radius 25, and a copy binds to its own
 * attributes by the same names.
 */
#include "models/objects/VxBaseModelObjectLight.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

namespace {

constexpr float kShapeSide = 10.0f;

} // namespace

VxBaseModelObjectLight::VxBaseModelObjectLight(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_radius(new VxAttributeFloat("Radius", this)), m_color(new VxAttributeColor("Color", this)),
      m_castShadow(new VxAttributeBool("Cast Shadow", this))
{
    m_color->value() = engine::Color4F(255, 255, 255, 255);
    m_radius->setValue(25.0f, true);
}

// The square is built again, since copying the shared pointer would make both lights use one
// polygon.
VxBaseModelObjectLight::VxBaseModelObjectLight(const VxBaseModelObjectLight& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)),
      m_radius(boundAttribute<VxAttributeFloat>(*this, "Radius")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_castShadow(boundAttribute<VxAttributeBool>(*this, "Cast Shadow"))
{
}

std::shared_ptr<VxModel> VxBaseModelObjectLight::collisionShape() const
{
    return m_shape;
}

engine::Size VxBaseModelObjectLight::contentSize(float) const
{
    // Neither this size nor the 10 x 10 collision square follows "Radius": a light of radius 200
    // still reports 60 x 60.
    return engine::Size(60, 60);
}

float VxBaseModelObjectLight::radius() const
{
    return valueOf(m_radius);
}

engine::Color4F VxBaseModelObjectLight::color() const
{
    return valueOf(m_color);
}

bool VxBaseModelObjectLight::castShadow() const
{
    return valueOf(m_castShadow);
}
