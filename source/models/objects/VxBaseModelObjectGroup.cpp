/*
 * Holds a group's depth sorting settings and keeps a running count of its character children. The
 * count is driven by the child notifications, each of which runs the base handling first, so it
 * can be read without walking the children.
 */
#include "models/objects/VxBaseModelObjectGroup.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelObjectAssetCharacter.h"

namespace {

bool isCharacterObject(const std::shared_ptr<VxModel>& child)
{
    // Comparing type hashes matches the exact class only; a class derived from the character
    // object is not counted. Adding and removing share this test so that the count stays balanced.
    return child && child->typeHash() == VxModelObjectAssetCharacter::staticTypeHash();
}

} // namespace

VxBaseModelObjectGroup::VxBaseModelObjectGroup(const std::string& name)
    : VxModelObject(name), m_autoDepthSorting(new VxAttributeBool("Auto Depth Sorting", this)),
      m_sortDirection(new VxAttributeStringList("Sort Direction", this)),
      m_sortOrder(new VxAttributeStringList("Sort Order", this))
{
}

VxBaseModelObjectGroup::VxBaseModelObjectGroup(const VxBaseModelObjectGroup& source)
    : VxModelObject(source), m_autoDepthSorting(boundAttribute<VxAttributeBool>(*this, "Auto Depth Sorting")),
      m_sortDirection(boundAttribute<VxAttributeStringList>(*this, "Sort Direction")),
      m_sortOrder(boundAttribute<VxAttributeStringList>(*this, "Sort Order"))
{
}

void VxBaseModelObjectGroup::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModelObject::childAdded(child);
    if (isCharacterObject(child)) {
        ++m_characterCount;
    }
}

void VxBaseModelObjectGroup::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModelObject::childRemoved(child);
    // The count is unsigned, so decrementing it at 0 would wrap round to 4294967295.
    if (isCharacterObject(child) && m_characterCount > 0) {
        --m_characterCount;
    }
}

void VxBaseModelObjectGroup::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModelObject::childrenCleared(removedChildren);
    // Clearing removes all children at once, so the count is reset without checking their types.
    m_characterCount = 0;
}

bool VxBaseModelObjectGroup::autoDepthSorting() const
{
    return valueOf(m_autoDepthSorting);
}

std::string VxBaseModelObjectGroup::sortDirection() const
{
    return valueOf(m_sortDirection);
}

std::string VxBaseModelObjectGroup::sortOrder() const
{
    return valueOf(m_sortOrder);
}
