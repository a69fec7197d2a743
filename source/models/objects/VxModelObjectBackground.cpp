/*
 * Keeps a background layer's picture, speed, tiling offset and rotation flag in named attributes
 * and reads them on demand. The normal constructor creates the four attributes, while the copy
 * constructor finds them again by name, so the names in both must stay the same.
 */
#include "models/objects/VxModelObjectBackground.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectBackground, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectBackground()
{
    return adoptModel(new VxModelObjectBackground("Untitled"));
}

VxModelObjectBackground::VxModelObjectBackground(const std::string& name) : VxModelObject(name)
{
    m_image = new VxAttributeSprite("Image", this);
    m_speed = new VxAttributeFloat("Speed", this);
    m_tilingOffset = new VxAttributeFloat("Tiling Offset", this);
    m_fixedRotation = new VxAttributeBool("Fixed Rotation", this);
}

// Binds to the attributes found on this object once the base copy is done, so that changing the
// copy's speed does not go through the source's attribute.
VxModelObjectBackground::VxModelObjectBackground(const VxModelObjectBackground& source)
    : VxModelObject(source), m_image(boundAttribute<VxAttributeSprite>(*this, "Image")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")),
      m_tilingOffset(boundAttribute<VxAttributeFloat>(*this, "Tiling Offset")),
      m_fixedRotation(boundAttribute<VxAttributeBool>(*this, "Fixed Rotation"))
{
}

// Gives the same model as image(); this override is how code that knows only VxModelObject reaches
// the picture.
std::shared_ptr<VxModel> VxModelObjectBackground::frameSource() const
{
    return valueOf(m_image);
}

std::shared_ptr<VxModel> VxModelObjectBackground::image() const
{
    return valueOf(m_image);
}

float VxModelObjectBackground::speed() const
{
    return valueOf(m_speed);
}

float VxModelObjectBackground::tilingOffset() const
{
    return valueOf(m_tilingOffset);
}

bool VxModelObjectBackground::fixedRotation() const
{
    return valueOf(m_fixedRotation);
}
