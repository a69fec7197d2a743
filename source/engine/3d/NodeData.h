#pragma once

#include "engine/math/Mat4.h"

#include <string>
#include <vector>

namespace engine {

// One node of a 3D model's node tree (a skeleton joint or a mesh node): its
// name, its transform relative to its parent and its child nodes, which it
// owns.
struct NodeData
{
    NodeData() = default;
    // Deletes the children and all nodes below them.
    ~NodeData();
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    std::string id;
    Mat4 transform;
    std::vector<NodeData*> children;
};

} // namespace engine
