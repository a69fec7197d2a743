#pragma once

#include "core/VxModelIdentity.h"
#include "core/VxModelNode.h"

#include <memory>
#include <string>

// A navigation node that opens one of its links at random: "Out 1" to
// "Out 3", each keeping one connection, and the further outputs its
// attributes record names under "outputNames".
class VxModelRandomNode : public VxModelNode {
    VX_DECLARE_MODEL_IDENTITY(VxModelRandomNode)

public:
    explicit VxModelRandomNode(const std::string& name);

    void collectKeys() override;
    // The model's record, then "outputNames": the outputs after "Out 3", in
    // their order (left out when there are none).
    void packAttributes(VxPackContext& context) override;
    // Makes an output for each name of "outputNames" that no attribute has,
    // in list order, then reads the model's record. A value that is no
    // array of texts throws msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

    // Among the output attributes that have a first connection, one picked
    // uniformly with the engine's random engine; the owner of the attribute
    // its first connection reaches is opened through the navigation
    // controller, and what that opens is the answer. Empty, opening nothing,
    // when no output is connected, and (with a log line) when random nodes
    // lead to each other deeper than 64 of them.
    std::shared_ptr<VxModel> destination() override;
};

// A new random node named "Random", not registered.
std::shared_ptr<VxModel> createVxModelRandomNode();
