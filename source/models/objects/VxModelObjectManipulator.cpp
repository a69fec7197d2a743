/*
 * Keeps a sensitivity number and a control-style text as named attributes, and reads both back
 * through pointers that each constructor sets.
 */
#include "models/objects/VxModelObjectManipulator.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectManipulator, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectManipulator()
{
    return adoptModel(new VxModelObjectManipulator(""));
}

VxModelObjectManipulator::VxModelObjectManipulator(const std::string& name)
    : VxModelObject(name), m_sensitivity(new VxAttributeFloat("Sensitivity", this)),
      m_controlStyle(new VxAttributeStringList("Control Style", this))
{
}

// The base is copied first, so the lookups by name run on the new object. Copying the source's
// pointers instead would leave this object reading the source's attributes.
VxModelObjectManipulator::VxModelObjectManipulator(const VxModelObjectManipulator& source)
    : VxModelObject(source), m_sensitivity(boundAttribute<VxAttributeFloat>(*this, "Sensitivity")),
      m_controlStyle(boundAttribute<VxAttributeStringList>(*this, "Control Style"))
{
}

float VxModelObjectManipulator::sensitivity() const
{
    return valueOf(m_sensitivity);
}

std::string VxModelObjectManipulator::controlStyle() const
{
    return valueOf(m_controlStyle);
}
