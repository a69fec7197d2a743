#pragma once

#include "engine/math/Mat4.h"

#include <string>
#include <vector>

namespace engine {

struct ModelData;

// One node of a 3D model's node tree (a skeleton joint or a mesh node): its
// name, its transform relative to its parent, the parts it draws and its
// child nodes; it owns the parts and the children.
struct NodeData {
    NodeData() = default;
    // Deletes the parts, the children and all nodes below them.
    ~NodeData();
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    std::string id;
    Mat4 transform;
    std::vector<ModelData*> modelNodeDatas;
    std::vector<NodeData*> children;
};

} // namespace engine
