#pragma once

#include "engine/3d/NodeData.h"

#include <vector>

namespace engine {

// The node trees of a 3D model: its skeleton's root joints and its drawn
// nodes. Owns every node.
struct NodeDatas {
    NodeDatas() = default;
    ~NodeDatas();
    NodeDatas(const NodeDatas&) = delete;
    NodeDatas& operator=(const NodeDatas&) = delete;

    std::vector<NodeData*> skeleton;
    std::vector<NodeData*> nodes;
};

} // namespace engine
