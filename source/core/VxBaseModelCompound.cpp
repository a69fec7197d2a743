#include "core/VxBaseModelCompound.h"

#include "models/components/VxModelComponent.h"

#include <algorithm>

void VxBaseModelCompound::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    if (modelKindCast<VxModelComponent>(child)) {
        m_componentChildren.push_back(child);
    }
}

void VxBaseModelCompound::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    if (modelKindCast<VxModelComponent>(child)) {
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
