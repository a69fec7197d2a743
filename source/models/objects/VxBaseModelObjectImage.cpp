/*
 * Builds the four attributes of an image object and answers questions about it by reading them
 * through valueOf. A new object creates the attributes, while a copy binds to its own by name, so
 * both constructors must spell each name alike. A change of "Name" travels from attributeChanged
 * through frameSource to the container held by "Image".
 */
#include "models/objects/VxBaseModelObjectImage.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VxBaseModelObjectImage::VxBaseModelObjectImage(const std::string& name) : VxModelObject(name)
{
    m_image = new VxAttributeSprite("Image", this);
    m_autohide = new VxAttributeFloat("Autohide", this);
    m_stickToEdge = new VxAttributeBool("Stick To Edge", this);
    m_stickToEdge->setValue(true, true);
    m_additiveBlending = new VxAttributeBool("Additive Blending", this);
}

// The base copy runs first, because boundAttribute then looks in this object. Copying the source's
// pointers instead would leave the new image reading and writing the attributes of the old one.
VxBaseModelObjectImage::VxBaseModelObjectImage(const VxBaseModelObjectImage& source)
    : VxModelObject(source), m_image(boundAttribute<VxAttributeSprite>(*this, "Image")),
      m_autohide(boundAttribute<VxAttributeFloat>(*this, "Autohide")),
      m_stickToEdge(boundAttribute<VxAttributeBool>(*this, "Stick To Edge")),
      m_additiveBlending(boundAttribute<VxAttributeBool>(*this, "Additive Blending"))
{
}

void VxBaseModelObjectImage::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxModelObject::attributeChanged(attribute, kind);
    // The null test matters: a null attribute would otherwise compare equal to a lookup that found
    // no "Name".
    if (attribute && attribute == this->attribute("Name")) {
        if (std::shared_ptr<VxModel> image = frameSource()) {
            image->setName(name());
        }
    }
}

std::shared_ptr<VxModel> VxBaseModelObjectImage::frameSource() const
{
    return valueOf(m_image);
}

bool VxBaseModelObjectImage::stickToEdge() const
{
    return valueOf(m_stickToEdge);
}

float VxBaseModelObjectImage::autohide() const
{
    return valueOf(m_autohide);
}

bool VxBaseModelObjectImage::additiveBlending() const
{
    return valueOf(m_additiveBlending);
}

void VxBaseModelObjectImage::setStickToEdge(bool stick)
{
    if (m_stickToEdge) {
        m_stickToEdge->setValue(stick, false);
    }
}

void VxBaseModelObjectImage::setImage(const std::shared_ptr<VxModelSpriteContainer>& image)
{
    if (m_image) {
        m_image->setReferencedModel(image, false);
    }
}
