/*
 * Keeps the list of component children in step with the child notifications: each override lets
 * VxModel do its part, then updates the list.
 */
#include "core/VxBaseModelCompound.h"

#include <algorithm>

std::uint32_t VxBaseModelCompound::s_componentKind = 0;

void VxBaseModelCompound::setComponentKind(std::uint32_t typeHash)
{
    // Counts for children added from now on; lists already built are not gone through again.
    s_componentKind = typeHash;
}

bool VxBaseModelCompound::isComponent(const std::shared_ptr<VxModel>& child)
{
    return s_componentKind != 0 && child && child->isKindOf(s_componentKind);
}

void VxBaseModelCompound::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    if (isComponent(child)) {
        m_componentChildren.push_back(child);
    }
}

void VxBaseModelCompound::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    if (isComponent(child)) {
        // Erases the first match only, so a child listed twice stays listed once.
        auto found = std::find(m_componentChildren.begin(), m_componentChildren.end(), child);
        if (found != m_componentChildren.end()) {
            m_componentChildren.erase(found);
        }
    }
}

void VxBaseModelCompound::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    m_componentChildren.clear();
}
