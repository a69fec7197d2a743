/*
 * Keeps two string-list settings as named attributes, reads them back as text, and reports a fixed
 * content size whatever argument is passed.
 */
#include "models/VxModelObjectAccelerometer.h"

#include "core/attributes/VxAttributeStringList.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAccelerometer, VxModelObjectManipulator)

std::shared_ptr<VxModel> createVxModelObjectAccelerometer()
{
    return adoptModel(new VxModelObjectAccelerometer(""));
}

VxModelObjectAccelerometer::VxModelObjectAccelerometer(const std::string& name)
    : VxModelObjectManipulator(name),
      m_controlType(new VxAttributeStringList("Control Type", this)),
      m_activeAxes(new VxAttributeStringList("Active Axes", this))
{
}

// Looks both attributes up by name on the new object, so the names must match those in the
// constructor above.
VxModelObjectAccelerometer::VxModelObjectAccelerometer(const VxModelObjectAccelerometer& source)
    : VxModelObjectManipulator(source),
      m_controlType(boundAttribute<VxAttributeStringList>(*this, "Control Type")),
      m_activeAxes(boundAttribute<VxAttributeStringList>(*this, "Active Axes"))
{
}

engine::Size VxModelObjectAccelerometer::contentSize(float) const
{
    return engine::Size(60, 60);
}

std::string VxModelObjectAccelerometer::controlType() const
{
    // A missing attribute reads as empty text, as in activeAxes().
    return m_controlType ? m_controlType->value() : std::string();
}

std::string VxModelObjectAccelerometer::activeAxes() const
{
    return m_activeAxes ? m_activeAxes->value() : std::string();
}
