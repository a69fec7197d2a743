#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <cstdint>
#include <string>

// The base of the nodes of the 2D game flow.
class VxNode : public VxModel {
    VX_DECLARE_MODEL_IDENTITY(VxNode)

public:
    explicit VxNode(const std::string& name) : VxModel(name) {}

protected:
    // The name when it is given; for an empty one the prefix followed by the
    // smallest number from 1 that no model registered under the type hash
    // (exactly that class) has as its name.
    static std::string nameOrDefault(const std::string& name, const std::string& prefix, std::uint32_t typeHash);
};
