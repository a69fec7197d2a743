/*
 * Extends an asset with selection and store data held in named attributes. The constructor that
 * takes a name creates them, the copy constructor finds them again by the same names, and the
 * getters read the current value at each call. As nothing is cached, a changed attribute needs no
 * further handling here.
 */
#include "models/objects/VxModelAssetActor.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetActor, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetActor()
{
    return adoptModel(new VxModelAssetActor("Actor"));
}

VxModelAssetActor::VxModelAssetActor(const std::string& name) : VxModelAsset(name)
{
    m_canBeSelected = new VxAttributeBool("Can Be Selected", this);
    // Set during construction, so it acts as the default that values read later replace.
    m_canBeSelected->setValue(true, true);
    m_purchaseMethod = new VxAttributeStringList("Purchase Method", this);
    m_webLink = new VxAttributeString("Web Link", this);
    m_price = new VxAttributeFloat("Price", this);
    m_storeIdentifier = new VxAttributeString("Store Identifier", this);
}

// The base copy has to run first, since the lookups search this object's own attributes; a renamed
// attribute must be changed in both constructors.
VxModelAssetActor::VxModelAssetActor(const VxModelAssetActor& source)
    : VxModelAsset(source), m_canBeSelected(boundAttribute<VxAttributeBool>(*this, "Can Be Selected")),
      m_purchaseMethod(boundAttribute<VxAttributeStringList>(*this, "Purchase Method")),
      m_webLink(boundAttribute<VxAttributeString>(*this, "Web Link")),
      m_price(boundAttribute<VxAttributeFloat>(*this, "Price")),
      m_storeIdentifier(boundAttribute<VxAttributeString>(*this, "Store Identifier"))
{
}

bool VxModelAssetActor::canBeSelected() const
{
    return valueOf(m_canBeSelected);
}

std::string VxModelAssetActor::purchaseMethod() const
{
    return valueOf(m_purchaseMethod);
}

std::string VxModelAssetActor::webLink() const
{
    return valueOf(m_webLink);
}

float VxModelAssetActor::price() const
{
    return valueOf(m_price);
}

std::string VxModelAssetActor::storeIdentifier() const
{
    return valueOf(m_storeIdentifier);
}
