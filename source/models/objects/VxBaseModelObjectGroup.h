#pragma once

#include "models/objects/VxModelObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeStringList;

// The generated base of the group, a layer holding objects as children:
// "Auto Depth Sorting", "Sort Direction" (along x for "gAxisX", else y) and
// "Sort Order" (ascending for "gSortAsc"). It also counts its direct
// children that are exactly character objects; the count is not stored.
class VxBaseModelObjectGroup : public VxModelObject {
public:
    explicit VxBaseModelObjectGroup(const std::string& name);
    // The copy's count starts at 0: a copy is given no children.
    VxBaseModelObjectGroup(const VxBaseModelObjectGroup& source);

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    bool autoDepthSorting() const;
    std::string sortDirection() const;
    std::string sortOrder() const;
    std::uint32_t characterCount() const { return m_characterCount; }

protected:
    VxAttributeBool* m_autoDepthSorting = nullptr;
    VxAttributeStringList* m_sortDirection = nullptr;
    VxAttributeStringList* m_sortOrder = nullptr;

private:
    std::uint32_t m_characterCount = 0;
};
