/*
 * Stores which model to copy, how many copies to make and the space between them; the copying
 * itself is not done here. New components create the attributes, copies find them by name after
 * the base copy, and the getters read them on demand.
 */
#include "models/components/VxModelComponentFollow.h"

#include "core/VxModelIdentity.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentFollow, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentFollow()
{
    return adoptModel(new VxModelComponentFollow("Follow"));
}

VxModelComponentFollow::VxModelComponentFollow(const std::string& name)
    : VxModelComponent(name), m_modelToCopy(new VxAttributeStringList("Model To Copy", this)),
      m_copies(new VxAttributeFloat("Copies", this)), m_space(new VxAttributeFloat("Space", this))
{
    // The number of copies can arrive through a connection; the other two get no connection type
    // here.
    m_copies->setConnectionType(kConnectionInput, true);
}

VxModelComponentFollow::VxModelComponentFollow(const VxModelComponentFollow& source)
    : VxModelComponent(source), m_modelToCopy(boundAttribute<VxAttributeStringList>(*this, "Model To Copy")),
      m_copies(boundAttribute<VxAttributeFloat>(*this, "Copies")),
      m_space(boundAttribute<VxAttributeFloat>(*this, "Space"))
{
}

std::string VxModelComponentFollow::modelToCopy() const
{
    return valueOf(m_modelToCopy);
}

float VxModelComponentFollow::space() const
{
    return valueOf(m_space);
}

int VxModelComponentFollow::copies() const
{
    // The attribute stores a float, so the count is converted at each call and the stored number
    // stays as it is.
    return wholeInt32(valueOf(m_copies));
}
