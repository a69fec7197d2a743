#include "models/buttons/VxModelObjectButtonFacebook.h"

#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxMemberValue.h"

// A link button underneath, but not of the link button's kind.
VX_DEFINE_MODEL_CLASS(VxModelObjectButtonFacebook, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonFacebook()
{
    return adoptModel(new VxModelObjectButtonFacebook("Facebook Button"));
}

VxModelObjectButtonFacebook::VxModelObjectButtonFacebook(const std::string& name)
    : VxModelObjectButtonUrl(name), m_facebookId(new VxAttributeString("Facebook ID", this))
{
    // The address keeps its place and member under its new name.
    m_url->setName("Facebook URL", false);
}

VxModelObjectButtonFacebook::VxModelObjectButtonFacebook(const VxModelObjectButtonFacebook& source)
    : VxModelObjectButtonUrl(source), m_facebookId(boundAttribute<VxAttributeString>(*this, "Facebook ID"))
{
    m_url = boundAttribute<VxAttributeString>(*this, "Facebook URL");
}

std::string VxModelObjectButtonFacebook::facebookId() const
{
    return valueOf(m_facebookId);
}
