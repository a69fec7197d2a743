/*
 * Describes how a border is drawn and corrects its settings after they are read. The constructors
 * create or look up the attributes; unpackAttributes then lets the base fill them before it forces
 * values that depend on one another. These corrections run only on reading, so a later change of
 * the type does not adjust the index here.
 */
#include "models/entities/VxModelLevelBorder.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelLevelBorder, VxModelEntity)

std::shared_ptr<VxModel> createVxModelLevelBorder()
{
    return adoptModel(new VxModelLevelBorder(""));
}

VxModelLevelBorder::VxModelLevelBorder(const std::string& name) : VxModelEntity(name)
{
    m_drawPath = new VxAttributeBool("Draw Path", this);
    m_drawPath->setValue(true, false);
    m_borderType = new VxAttributeInt("Border Type", this);
    m_borderIndex = new VxAttributeInt("Border Index", this);
    m_drawShape = new VxAttributeStringList("Draw Shape", this);
    m_texture = new VxAttributeSprite("Texture", this);
    m_texture->setExcludedFromAtlas(true);
    m_texture->setOptionFlag(false);
    m_borderType->setValue(2, false);
}

VxModelLevelBorder::VxModelLevelBorder(const VxModelLevelBorder& source)
    : VxModelEntity(source), m_drawPath(boundAttribute<VxAttributeBool>(*this, "Draw Path")),
      m_borderType(boundAttribute<VxAttributeInt>(*this, "Border Type")),
      m_borderIndex(boundAttribute<VxAttributeInt>(*this, "Border Index")),
      m_drawShape(boundAttribute<VxAttributeStringList>(*this, "Draw Shape")),
      m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture"))
{
}

void VxModelLevelBorder::unpackAttributes(const VxPackContext& context)
{
    VxModelEntity::unpackAttributes(context);
    // Types 0 and 1 have a fixed index, whatever was stored: type 1 with index 7 ends at 255,
    // while type 2 with index 7 keeps 7.
    if (m_borderIndex) {
        if (borderType() == 0) {
            m_borderIndex->setValue(0, false);
        } else if (borderType() == 1) {
            m_borderIndex->setValue(255, false);
        }
    }
    // Carries the old switch over to the shape: false with "kCylinder" becomes true with "kNone".
    // As the switch is true afterwards, a shape chosen later and saved is not reset to "kNone" on
    // the next read.
    if (m_drawPath && !m_drawPath->value()) {
        m_drawPath->setValue(true, false);
        if (m_drawShape) {
            m_drawShape->setValue("kNone", false);
        }
    }
}

bool VxModelLevelBorder::drawPath() const
{
    return valueOf(m_drawPath);
}

std::int32_t VxModelLevelBorder::borderType() const
{
    return valueOf(m_borderType);
}

std::int32_t VxModelLevelBorder::borderIndex() const
{
    return valueOf(m_borderIndex);
}

std::string VxModelLevelBorder::drawShape() const
{
    return valueOf(m_drawShape);
}

std::shared_ptr<VxModelSpriteContainer> VxModelLevelBorder::textureSprite() const
{
    return valueOf(m_texture);
}
