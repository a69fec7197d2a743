#pragma once

#include "core/VxModelIdentity.h"
#include "core/VxModelNode.h"

#include <memory>
#include <string>

// A navigation node that opens one of its links at random.
class VxModelRandomNode : public VxModelNode {
    VX_DECLARE_MODEL_IDENTITY(VxModelRandomNode)

public:
    explicit VxModelRandomNode(const std::string& name) : VxModelNode(name) {}

    // Among the output attributes that have a first connection, one picked
    // uniformly with the engine's random engine: the owner of the attribute
    // its first connection reaches. Empty when no output is connected.
    std::shared_ptr<VxModel> destination() override;
};

// A new random node named "Random", not registered.
std::shared_ptr<VxModel> createVxModelRandomNode();
