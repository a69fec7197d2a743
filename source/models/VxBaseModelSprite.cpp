/*
 * Gives a sprite model its named attributes and derives from its id the file paths and the frame
 * name it goes by. The first constructor creates the attributes, passing the model to each; the
 * copy constructor instead looks them up by name in the new object.
 */
#include "models/VxBaseModelSprite.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxMemberValue.h"
#include "models/VxResourcePaths.h"

namespace {

// Shared by the image path, the effect path and the frame name, so a change here alters the three
// together.
const char* const kFrameStem = "VxModelSprite_ID";

}  // namespace

VxBaseModelSprite::VxBaseModelSprite(const std::string& name) : VxModel(name)
{
    m_size = new VxAttributeSize("Size", this);
    m_sourceRect = new VxAttributeRect("Source Rect", this);
    m_sourceSize = new VxAttributeSize("SourceSize", this);
    m_format = new VxAttributeString("Format", this);
    m_format->setValue("png", true);
    m_offset = new VxAttributePoint("Offset", this);
    m_hasAlpha = new VxAttributeBool("Has Alpha", this);
    m_imageHash = new VxAttributeString("Image Hash", this);
}

// The base is built first, so boundAttribute can search the new object for the attributes it
// received from the source. The names must match those in the other constructor, or the lookup
// will not find them.
VxBaseModelSprite::VxBaseModelSprite(const VxBaseModelSprite& source)
    : VxModel(source),
      m_size(boundAttribute<VxAttributeSize>(*this, "Size")),
      m_sourceRect(boundAttribute<VxAttributeRect>(*this, "Source Rect")),
      m_sourceSize(boundAttribute<VxAttributeSize>(*this, "SourceSize")),
      m_format(boundAttribute<VxAttributeString>(*this, "Format")),
      m_offset(boundAttribute<VxAttributePoint>(*this, "Offset")),
      m_hasAlpha(boundAttribute<VxAttributeBool>(*this, "Has Alpha")),
      m_imageHash(boundAttribute<VxAttributeString>(*this, "Image Hash"))
{
}

std::string VxBaseModelSprite::imagePath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/images/", kFrameStem, id(),
                        resourceExtension(format(), "png"));
}

std::string VxBaseModelSprite::effectPath() const
{
    return resourcePath(VxModelController::getInstance()->dataPath() + "/effects/", kFrameStem, id(),
                        resourceExtension(format(), "png"));
}

std::string VxBaseModelSprite::spriteFrameName() const
{
    // For id 12 this is "VxModelSprite_ID12".
    return kFrameStem + std::to_string(id());
}

engine::Size VxBaseModelSprite::size() const
{
    return valueOf(m_size);
}

engine::Size VxBaseModelSprite::sourceSize() const
{
    return valueOf(m_sourceSize);
}

std::string VxBaseModelSprite::format() const
{
    return valueOf(m_format);
}
