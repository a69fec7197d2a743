#pragma once

#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

// The generated base of the group: no attributes of its own, and the
// identity of VxModelComponent. What it adds is the deep copy of its
// children, which keeps them wired to each other.
class VxBaseModelComponentGroup : public VxModelComponent {
public:
    explicit VxBaseModelComponentGroup(const std::string& name) : VxModelComponent(name) {}
    VxBaseModelComponentGroup(const VxBaseModelComponentGroup& source) = default;

    // Shared children (deep false) as every model does. Deep: each child is
    // cloned by its own class and added in order; then every link from an
    // output of a source child to an input of a source child is moved, on
    // the copies, from the source input to the same-named input of that
    // child's copy, silently. Links to models outside the group stay as the
    // attribute copies made them.
    void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent) override;
};
