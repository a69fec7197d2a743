/*
 * Declares the settings and the signal of a collision test, without doing the test. Construction
 * creates the attributes and then marks which are ports; copying relies on the shape base class
 * and rebinds the members by name. The getters return the stored state, so collide() reports what
 * was last put into the attribute.
 */
#include "models/components/VxModelComponentCollision.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

// The base named here is the shape component, which both constructors also initialize; the three
// must change together.
VX_DEFINE_MODEL_CLASS(VxModelComponentCollision, VxModelComponentShape)

std::shared_ptr<VxModel> createVxModelComponentCollision()
{
    return adoptModel(new VxModelComponentCollision("If Collide"));
}

VxModelComponentCollision::VxModelComponentCollision(const std::string& name)
    : VxModelComponentShape(name), m_enabled(new VxAttributeBool("Enabled", this)),
      m_affectedAsset(new VxAttributeStringList("Affected Asset", this)),
      m_collide(new VxAttributeBool("Collide", this)), m_fixedRotation(new VxAttributeBool("Fixed Rotation", this))
{
    // Enabled takes a connection in and Collide sends one out. Fixed Rotation gets no connection
    // type here.
    m_enabled->setConnectionType(kConnectionInput, true);
    m_affectedAsset->setOverridable(true);
    m_collide->setConnectionType(kConnectionOutput, true);
}

VxModelComponentCollision::VxModelComponentCollision(const VxModelComponentCollision& source)
    : VxModelComponentShape(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected Asset")),
      m_collide(boundAttribute<VxAttributeBool>(*this, "Collide")),
      m_fixedRotation(boundAttribute<VxAttributeBool>(*this, "Fixed Rotation"))
{
}

bool VxModelComponentCollision::enabled() const
{
    return valueOf(m_enabled);
}

std::string VxModelComponentCollision::affectedAsset() const
{
    // The text is returned as stored, without a check that it names a known kind.
    return valueOf(m_affectedAsset);
}

bool VxModelComponentCollision::collide() const
{
    return valueOf(m_collide);
}

bool VxModelComponentCollision::fixedRotation() const
{
    return valueOf(m_fixedRotation);
}
