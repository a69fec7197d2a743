/*
 * Backs a tilt control with two text attributes, "Control Type" and "Active Axes", and reads them
 * back on each call. The getters depend on both constructors having set the two pointers.
 */
#include "models/objects/VxModelObjectAccelerometer.h"

#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAccelerometer, VxModelObjectManipulator)

std::shared_ptr<VxModel> createVxModelObjectAccelerometer()
{
    return adoptModel(new VxModelObjectAccelerometer(""));
}

VxModelObjectAccelerometer::VxModelObjectAccelerometer(const std::string& name)
    : VxModelObjectManipulator(name), m_controlType(new VxAttributeStringList("Control Type", this)),
      m_activeAxes(new VxAttributeStringList("Active Axes", this))
{
}

// The base is copied first, then the attributes are looked up by name on this object. Copying the
// source's pointers instead would tie the copy to the other object's attributes.
VxModelObjectAccelerometer::VxModelObjectAccelerometer(const VxModelObjectAccelerometer& source)
    : VxModelObjectManipulator(source), m_controlType(boundAttribute<VxAttributeStringList>(*this, "Control Type")),
      m_activeAxes(boundAttribute<VxAttributeStringList>(*this, "Active Axes"))
{
}

engine::Size VxModelObjectAccelerometer::contentSize(float) const
{
    return engine::Size(60, 60);
}

std::string VxModelObjectAccelerometer::controlType() const
{
    return valueOf(m_controlType);
}

std::string VxModelObjectAccelerometer::activeAxes() const
{
    return valueOf(m_activeAxes);
}
