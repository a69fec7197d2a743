/*
 * Stores two deletion distances and returns them unchanged; comparing them with an object's
 * position is left to the caller. A copy finds its attributes by name once the base class has
 * copied.
 */
#include "models/components/VxModelComponentDeletionThreshold.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDeletionThreshold, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDeletionThreshold()
{
    return adoptModel(new VxModelComponentDeletionThreshold("Object Deletion Threshold"));
}

VxModelComponentDeletionThreshold::VxModelComponentDeletionThreshold(const std::string& name) : VxModelComponent(name)
{
    m_backDeletionThreshold = new VxAttributeFloat("Back Deletion Threshold", this);
    m_sidesDeletionThreshold = new VxAttributeFloat("Sides Deletion Threshold", this);
    // By default the limit at the sides, 550, lies further out than the one behind, 300.
    m_backDeletionThreshold->setValue(300.0f, true);
    m_sidesDeletionThreshold->setValue(550.0f, true);
}

// No default is set again here, since that would overwrite the distances the base copy brought
// along.
VxModelComponentDeletionThreshold::VxModelComponentDeletionThreshold(const VxModelComponentDeletionThreshold& source)
    : VxModelComponent(source),
      m_backDeletionThreshold(boundAttribute<VxAttributeFloat>(*this, "Back Deletion Threshold")),
      m_sidesDeletionThreshold(boundAttribute<VxAttributeFloat>(*this, "Sides Deletion Threshold"))
{
}

float VxModelComponentDeletionThreshold::backDeletionThreshold() const
{
    return valueOf(m_backDeletionThreshold);
}

float VxModelComponentDeletionThreshold::sidesDeletionThreshold() const
{
    return valueOf(m_sidesDeletionThreshold);
}
