#pragma once

#include "core/VxModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A model that also keeps, besides its children, the list of those that are
// component models, in the order in which they became children. It keeps
// the identity of VxModel; VxModelCompound and its subclasses have their own.
class VxBaseModelCompound : public VxModel {
public:
    explicit VxBaseModelCompound(const std::string& name) : VxModel(name) {}
    // A copy starts without component children: they come back with the
    // children the copy is given.
    VxBaseModelCompound(const VxBaseModelCompound& source) : VxModel(source) {}

    // The listeners first, then the component list.
    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    const std::vector<std::shared_ptr<VxModel>>& componentChildren() const { return m_componentChildren; }

    // The kind whose children are listed: the component model class, which
    // lives with the models and is set when the program starts
    // (VxModelClasses::registerAll). Type hashes start at 1; 0 lists none.
    static void setComponentKind(std::uint32_t typeHash);

private:
    static bool isComponent(const std::shared_ptr<VxModel>& child);

    static std::uint32_t s_componentKind;
    std::vector<std::shared_ptr<VxModel>> m_componentChildren;
};
