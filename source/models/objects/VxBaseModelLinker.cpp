/*
 * Keeps two object references together with the speed, torque and button switch that go with them,
 * as attributes of one model. Construction creates the attributes, while copying binds to them by
 * name. The getters read through the resulting pointers.
 */
#include "models/objects/VxBaseModelLinker.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/objects/VxModelObject.h"

// Members are initialised in the order the header declares them, whatever the order written here,
// so moving the fields there would also change the order in which the attributes are created.
VxBaseModelLinker::VxBaseModelLinker(const std::string& name)
    : VxModel(name), m_objectA(new VxAttributeObject("Object A", this)),
      m_objectB(new VxAttributeObject("Object B", this)), m_speed(new VxAttributeFloat("Speed", this)),
      m_torque(new VxAttributeFloat("Torque", this)), m_buttonActivated(new VxAttributeBool("Button Activated", this))
{
    m_torque->setValue(200.0f, true);
}

// VxModel is copied first, so that the names can be looked up in the new model and not in source.
VxBaseModelLinker::VxBaseModelLinker(const VxBaseModelLinker& source)
    : VxModel(source), m_objectA(boundAttribute<VxAttributeObject>(*this, "Object A")),
      m_objectB(boundAttribute<VxAttributeObject>(*this, "Object B")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_torque(boundAttribute<VxAttributeFloat>(*this, "Torque")),
      m_buttonActivated(boundAttribute<VxAttributeBool>(*this, "Button Activated"))
{
}

std::shared_ptr<VxModelObject> VxBaseModelLinker::objectA() const
{
    return valueOf(m_objectA);
}

std::shared_ptr<VxModelObject> VxBaseModelLinker::objectB() const
{
    return valueOf(m_objectB);
}

float VxBaseModelLinker::speed() const
{
    return valueOf(m_speed);
}

float VxBaseModelLinker::torque() const
{
    return valueOf(m_torque);
}

bool VxBaseModelLinker::buttonActivated() const
{
    return valueOf(m_buttonActivated);
}
