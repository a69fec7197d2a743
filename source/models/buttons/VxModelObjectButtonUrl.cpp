/*
 * Adds one text attribute to the plain button and reads the address back from it.
 */
#include "models/buttons/VxModelObjectButtonUrl.h"

#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonUrl, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonUrl()
{
    return adoptModel(new VxModelObjectButtonUrl("URL Button"));
}

VxModelObjectButtonUrl::VxModelObjectButtonUrl(const std::string& name)
    : VxModelObjectButton(name), m_url(new VxAttributeString("URL", this))
{
}

// The lookup runs on the copy, after the base copy. A subclass that renames the attribute must
// bind m_url again itself.
VxModelObjectButtonUrl::VxModelObjectButtonUrl(const VxModelObjectButtonUrl& source)
    : VxModelObjectButton(source), m_url(boundAttribute<VxAttributeString>(*this, "URL"))
{
}

std::string VxModelObjectButtonUrl::url() const
{
    return valueOf(m_url);
}
