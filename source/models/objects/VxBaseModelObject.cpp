/*
 * Turns the stored transform attributes of a 2D object into values for a given animation time and
 * state. The constructors bind the attribute pointers, and the time-based getters pass them to
 * small helpers that tolerate null and return either value plus curve offset or the offset alone.
 * Placement against the screen edges starts from the evaluated position and corrects it with the
 * design size and the director's visible size.
 */
#include "models/objects/VxBaseModelObject.h"

#include "core/VxModelGeneralSettings.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/director/Director.h"

namespace {

engine::Vec2 offsetOf(const VxAttributePoint* attribute, float time, std::int32_t state)
{
    return attribute ? attribute->animatedValue(time, state) : engine::Vec2(0, 0);
}

// Adds value and curve offset by component: a value of (100, 50) with an offset of (5, -10) gives
// (105, 40).
engine::Vec2 pointAt(const VxAttributePoint* attribute, float time, std::int32_t state)
{
    return attribute ? attribute->value() + attribute->animatedValue(time, state) : engine::Vec2(0, 0);
}

float offsetOf(const VxAttributeFloat* attribute, float time, std::int32_t state)
{
    return attribute ? attribute->curveValueAt(time, state) : 0.0f;
}

float floatAt(const VxAttributeFloat* attribute, float time, std::int32_t state)
{
    return attribute ? attribute->value() + attribute->curveValueAt(time, state) : 0.0f;
}

// The general settings' "Design Size", (640, 1136) while they have none.
engine::Size designSize()
{
    const std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::current();
    // The fallback size serves both when there are no current settings and when they lack this
    // attribute. The local shared_ptr keeps the settings alive while the raw pointer is read.
    const VxAttributeSize* size = settings ? boundAttribute<VxAttributeSize>(*settings, "Design Size") : nullptr;
    return size ? size->value() : engine::Size(640, 1136);
}

// One coordinate of stickToEdgePosition, in double precision.
float stickToEdge(float coordinate, float design, float visible)
{
    // The visible area is centred in the design, so it spans margin to margin + visible in design
    // coordinates. A design of 640 with 500 visible gives a margin of 70 and a span of 70 to 570;
    // a visible size above the design makes the margin negative.
    const double margin = (static_cast<double>(design) - visible) * 0.5;
    if (coordinate > design * 0.7) {
        // Keeps the distance to the far edge: with the sizes above, 600 lies 40 short of 640 and
        // becomes 70 + 500 - 40 = 530.
        return static_cast<float>(margin + visible - (static_cast<double>(design) - coordinate));
    }
    if (coordinate < design * 0.3) {
        // Keeps the distance to the near edge: 100 becomes 170, which is 100 from the visible edge
        // at 70.
        return static_cast<float>(coordinate + margin);
    }
    return coordinate;
}

} // namespace

VxBaseModelObject::VxBaseModelObject(const std::string& name)
    : VxModelCompound(name), m_position(new VxAttributePoint("Position", this)),
      m_rotation(new VxAttributeFloat("Rotation", this)), m_scale(new VxAttributePoint("Scale", this)),
      m_opacity(new VxAttributeFloat("Opacity", this)), m_zDepth(new VxAttributeInt("Z Depth", this)),
      m_hidden(new VxAttributeBool("Hidden", this))
{
    // Curve offsets are added to these values, not multiplied, so a scale of 1 with an offset of
    // 0.5 evaluates to 1.5.
    m_scale->setValue(engine::Vec2(1, 1), true);
    m_opacity->setValue(1.0f, true);
}

// The pointers are looked up by name in this object once the base is copied, because the source's
// pointers refer to the source's own attributes. The names must therefore match those in the other
// constructor.
VxBaseModelObject::VxBaseModelObject(const VxBaseModelObject& source)
    : VxModelCompound(source), m_position(boundAttribute<VxAttributePoint>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeFloat>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributePoint>(*this, "Scale")),
      m_opacity(boundAttribute<VxAttributeFloat>(*this, "Opacity")),
      m_zDepth(boundAttribute<VxAttributeInt>(*this, "Z Depth")),
      m_hidden(boundAttribute<VxAttributeBool>(*this, "Hidden"))
{
}

engine::Vec2 VxBaseModelObject::positionAt(float time, std::int32_t state) const
{
    return pointAt(m_position, time, state);
}

engine::Vec2 VxBaseModelObject::positionOffsetAt(float time, std::int32_t state) const
{
    return offsetOf(m_position, time, state);
}

float VxBaseModelObject::rotationAt(float time, std::int32_t state) const
{
    return floatAt(m_rotation, time, state);
}

float VxBaseModelObject::rotationOffsetAt(float time, std::int32_t state) const
{
    return offsetOf(m_rotation, time, state);
}

engine::Vec2 VxBaseModelObject::scaleAt(float time, std::int32_t state) const
{
    return pointAt(m_scale, time, state);
}

engine::Vec2 VxBaseModelObject::scaleOffsetAt(float time, std::int32_t state) const
{
    return offsetOf(m_scale, time, state);
}

float VxBaseModelObject::opacityAt(float time, std::int32_t state) const
{
    return floatAt(m_opacity, time, state);
}

engine::Vec2 VxBaseModelObject::stickToEdgePosition(float time, std::int32_t state) const
{
    engine::Vec2 position = positionAt(time, state);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size design = designSize();
    // The axes are corrected independently, so a coordinate near a side edge moves even when the
    // other one stays put.
    position.x = stickToEdge(position.x, design.width, visible.width);
    position.y = stickToEdge(position.y, design.height, visible.height);
    return position;
}

bool VxBaseModelObject::hidden() const
{
    return valueOf(m_hidden);
}

engine::Vec2 VxBaseModelObject::positionVariance() const
{
    return m_position ? m_position->variableValue() : engine::Vec2(0, 0);
}

engine::Vec2 VxBaseModelObject::randomPosition() const
{
    return m_position ? m_position->randomValue() : engine::Vec2(0, 0);
}

float VxBaseModelObject::randomRotation() const
{
    return m_rotation ? m_rotation->randomValue() : 0.0f;
}

void VxBaseModelObject::setPosition(const engine::Vec2& position)
{
    if (m_position) {
        m_position->setValue(position, false);
    }
}

void VxBaseModelObject::setScale(const engine::Vec2& scale)
{
    if (m_scale) {
        m_scale->setValue(scale, false);
    }
}

void VxBaseModelObject::setZDepth(std::int32_t zDepth)
{
    if (m_zDepth) {
        m_zDepth->setValue(zDepth, false);
    }
}
