#pragma once

#include "core/VxModelIdentity.h"
#include "models/resources/VxBaseModelSkeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct NodeData;
}

// The joint hierarchy of a skinned 3D model: a forest of named nodes, each
// with its local transform and its child nodes. The nodes are no
// attributes: the model reads and writes them itself under "nodes".
class VxModelSkeleton : public VxBaseModelSkeleton {
    VX_DECLARE_MODEL_IDENTITY(VxModelSkeleton)

public:
    explicit VxModelSkeleton(const std::string& name) : VxBaseModelSkeleton(name) {}
    // The base copy, then its own copy of every node tree, in order.
    VxModelSkeleton(const VxModelSkeleton& source);
    ~VxModelSkeleton() override;

    // The model's keys and "nodes", "id", "transform", "children".
    void collectKeys() override;
    // The model's record, then "nodes" when there are nodes.
    void packAttributes(VxPackContext& context) override;
    // The model's record, then each stored root node appended in order. A
    // malformed node throws msgpack::type_error; the roots read before it
    // stay.
    void unpackAttributes(const VxPackContext& context) override;

    // The root nodes, for the engine's skeleton; the model owns them.
    const std::vector<engine::NodeData*>& nodes() const { return m_nodes; }

private:
    std::vector<engine::NodeData*> m_nodes;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelSkeleton();
