/*
 * Models a touch joystick through five attributes. X and Y are outputs that other components can
 * be wired to, while scale, offset and control style are settings. New models create the
 * attributes, and copies find theirs by name, so the strings in both constructors have to agree.
 * The getters read straight from the attributes.
 */
#include "models/components/VxModelComponentJoystick.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentJoystick, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentJoystick()
{
    return adoptModel(new VxModelComponentJoystick("Touch Move"));
}

// Only X and Y become outputs. Scale starts at (1, 1), which leaves the size unchanged, whereas
// offset and control style get no default here.
VxModelComponentJoystick::VxModelComponentJoystick(const std::string& name)
    : VxModelComponent(name), m_x(new VxAttributeFloat("X", this)), m_y(new VxAttributeFloat("Y", this)),
      m_scale(new VxAttributePoint("Scale", this)), m_offset(new VxAttributePoint("Offest", this)),
      m_controlStyle(new VxAttributeStringList("Control Style", this))
{
    m_x->setConnectionType(kConnectionOutput, true);
    m_y->setConnectionType(kConnectionOutput, true);
    m_scale->setValue(engine::Vec2(1.0f, 1.0f), true);
}

// The offset is looked up as "Offest", the exact text it was created with.
VxModelComponentJoystick::VxModelComponentJoystick(const VxModelComponentJoystick& source)
    : VxModelComponent(source), m_x(boundAttribute<VxAttributeFloat>(*this, "X")),
      m_y(boundAttribute<VxAttributeFloat>(*this, "Y")), m_scale(boundAttribute<VxAttributePoint>(*this, "Scale")),
      m_offset(boundAttribute<VxAttributePoint>(*this, "Offest")),
      m_controlStyle(boundAttribute<VxAttributeStringList>(*this, "Control Style"))
{
}

float VxModelComponentJoystick::x() const
{
    return valueOf(m_x);
}

float VxModelComponentJoystick::y() const
{
    return valueOf(m_y);
}

engine::Vec2 VxModelComponentJoystick::scale() const
{
    return valueOf(m_scale);
}

engine::Vec2 VxModelComponentJoystick::offset() const
{
    return valueOf(m_offset);
}

std::string VxModelComponentJoystick::controlStyle() const
{
    return valueOf(m_controlStyle);
}
