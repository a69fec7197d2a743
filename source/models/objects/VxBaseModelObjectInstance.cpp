/*
 * Forwards the frame and kind questions to the object held by "Reference", so an instance has no
 * answers of its own. The reference is looked up anew at each call, and a changed one takes effect
 * at the next question.
 */
#include "models/objects/VxBaseModelObjectInstance.h"

#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeObjectAsset.h"
#include "models/objects/VxModelObjectAsset.h"

VxBaseModelObjectInstance::VxBaseModelObjectInstance(const std::string& name)
    : VxModelObject(name), m_reference(new VxAttributeObjectAsset("Reference", this))
{
}

VxBaseModelObjectInstance::VxBaseModelObjectInstance(const VxBaseModelObjectInstance& source)
    : VxModelObject(source), m_reference(boundAttribute<VxAttributeObjectAsset>(*this, "Reference"))
{
}

std::shared_ptr<VxModel> VxBaseModelObjectInstance::frameSource() const
{
    // One lookup serves both the test and the call, and the local pointer keeps the object alive
    // until the answer is returned.
    std::shared_ptr<VxModelObjectAsset> referenced = reference();
    // The qualified base call is needed: a plain frameSource() would dispatch back to this
    // override and never end.
    return referenced ? referenced->frameSource() : VxModelObject::frameSource();
}

bool VxBaseModelObjectInstance::kindQueryFlag() const
{
    std::shared_ptr<VxModelObjectAsset> referenced = reference();
    return referenced ? referenced->kindQueryFlag() : VxModelObject::kindQueryFlag();
}

float VxBaseModelObjectInstance::kindQueryValue() const
{
    std::shared_ptr<VxModelObjectAsset> referenced = reference();
    return referenced ? referenced->kindQueryValue() : VxModelObject::kindQueryValue();
}

std::shared_ptr<VxModelObjectAsset> VxBaseModelObjectInstance::reference() const
{
    return valueOf(m_reference);
}
