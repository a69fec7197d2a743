/*
 * Holds the inputs and outputs of a value conversion as attributes that other components can
 * connect to. The class does no arithmetic: setting an input changes no output here, and the
 * output getters return what was last stored in their attributes. The attribute names tie the two
 * constructors together, since a copy finds its members by them.
 */
#include "models/components/VxModelComponentConverter.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentConverter, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentConverter()
{
    return adoptModel(new VxModelComponentConverter("Converter"));
}

// Members are initialized in the order the header declares them, whatever the order of this list.
// The two agree now; moving a member in the header would change the order in which the attributes
// are created on this model.
VxModelComponentConverter::VxModelComponentConverter(const std::string& name)
    : VxModelComponent(name), m_inPoint(new VxAttributePoint("inPoint", this)),
      m_inXFloat(new VxAttributeFloat("inXFloat", this)), m_inYFloat(new VxAttributeFloat("inYFloat", this)),
      m_inZFloat(new VxAttributeFloat("inZFloat", this)), m_outXFloat(new VxAttributeFloat("outXFloat", this)),
      m_outYFloat(new VxAttributeFloat("outYFloat", this)), m_out3D(new VxAttributeVector3D("out3D", this)),
      m_conversion(new VxAttributeStringList("Conversion", this))
{
    // The directions are set in the body, once the attributes exist. Four are inputs and three are
    // outputs; Conversion gets no connection type here.
    m_inPoint->setConnectionType(kConnectionInput, true);
    m_inXFloat->setConnectionType(kConnectionInput, true);
    m_inYFloat->setConnectionType(kConnectionInput, true);
    m_inZFloat->setConnectionType(kConnectionInput, true);
    m_outXFloat->setConnectionType(kConnectionOutput, true);
    m_outYFloat->setConnectionType(kConnectionOutput, true);
    m_out3D->setConnectionType(kConnectionOutput, true);
}

// The names are case-sensitive strings that the compiler cannot compare with those above, so
// renaming an attribute means editing both constructors.
VxModelComponentConverter::VxModelComponentConverter(const VxModelComponentConverter& source)
    : VxModelComponent(source), m_inPoint(boundAttribute<VxAttributePoint>(*this, "inPoint")),
      m_inXFloat(boundAttribute<VxAttributeFloat>(*this, "inXFloat")),
      m_inYFloat(boundAttribute<VxAttributeFloat>(*this, "inYFloat")),
      m_inZFloat(boundAttribute<VxAttributeFloat>(*this, "inZFloat")),
      m_outXFloat(boundAttribute<VxAttributeFloat>(*this, "outXFloat")),
      m_outYFloat(boundAttribute<VxAttributeFloat>(*this, "outYFloat")),
      m_out3D(boundAttribute<VxAttributeVector3D>(*this, "out3D")),
      m_conversion(boundAttribute<VxAttributeStringList>(*this, "Conversion"))
{
}

engine::Vec2 VxModelComponentConverter::inPoint() const
{
    return valueOf(m_inPoint);
}

float VxModelComponentConverter::inXFloat() const
{
    return valueOf(m_inXFloat);
}

float VxModelComponentConverter::inYFloat() const
{
    return valueOf(m_inYFloat);
}

float VxModelComponentConverter::inZFloat() const
{
    return valueOf(m_inZFloat);
}

float VxModelComponentConverter::outXFloat() const
{
    return valueOf(m_outXFloat);
}

float VxModelComponentConverter::outYFloat() const
{
    return valueOf(m_outYFloat);
}

engine::Vec3 VxModelComponentConverter::out3D() const
{
    return valueOf(m_out3D);
}

std::string VxModelComponentConverter::conversion() const
{
    // Returned as plain text; no getter here changes its result according to it.
    return valueOf(m_conversion);
}
