#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponentGroup.h"

#include <memory>
#include <string>

// A piece of behaviour graph kept and copied as one unit: its children are
// the component models, wired to each other. It has no behaviour of its own.
class VxModelComponentGroup : public VxBaseModelComponentGroup {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentGroup)

public:
    explicit VxModelComponentGroup(const std::string& name) : VxBaseModelComponentGroup(name) {}
};

// A new model with the default name (empty), not registered.
std::shared_ptr<VxModel> createVxModelComponentGroup();
