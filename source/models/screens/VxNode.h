#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxBaseNode.h"

#include <cstdint>
#include <memory>
#include <string>

// The base of the nodes of the 2D game flow.
class VxModelScreen;

class VxNode : public VxBaseNode {
    VX_DECLARE_MODEL_IDENTITY(VxNode)

public:
    explicit VxNode(const std::string& name) : VxBaseNode(name) {}

    // The screen shown at the node: its first child of the screen kind (a
    // world or start screen too), or empty.
    std::shared_ptr<VxModelScreen> screen() const;

protected:
    // The name when it is given; for an empty one the prefix followed by the
    // smallest number from 1 that no model registered under the type hash
    // (exactly that class) has as its name.
    static std::string nameOrDefault(const std::string& name, const std::string& prefix, std::uint32_t typeHash);
};
