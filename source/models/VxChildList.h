#pragma once

#include "core/VxModel.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The children of a model that qualify for one of its typed lists (a
// container's sprites, an animation's frames), in the order they were
// added. The owner forwards its child callbacks; a child qualifies when the
// cast of the mode to T accepts it.
template <typename T, VxModelCastMode Mode>
class VxChildList {
public:
    void childAdded(const std::shared_ptr<VxModel>& child)
    {
        if (std::shared_ptr<T> item = modelCastAs<T, Mode>(child)) {
            m_items.push_back(std::move(item));
        }
    }
    // Drops the first entry of that child, if any.
    void childRemoved(const std::shared_ptr<VxModel>& child)
    {
        auto found =
            std::find_if(m_items.begin(), m_items.end(), [&](const std::shared_ptr<T>& item) { return item == child; });
        if (found != m_items.end()) {
            m_items.erase(found);
        }
    }
    void clear() { m_items.clear(); }
    // The whole list, leaving it empty.
    std::vector<std::shared_ptr<T>> take()
    {
        std::vector<std::shared_ptr<T>> items;
        items.swap(m_items);
        return items;
    }

    const std::vector<std::shared_ptr<T>>& items() const { return m_items; }

private:
    std::vector<std::shared_ptr<T>> m_items;
};
