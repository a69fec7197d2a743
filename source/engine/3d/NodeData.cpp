#include "engine/3d/NodeData.h"

#include "engine/3d/ModelData.h"

namespace engine {

NodeData::~NodeData()
{
    for (ModelData* model : modelNodeDatas) {
        delete model;
    }
    // Node by node, so that a deep tree does not need a deep call stack.
    std::vector<NodeData*> pending;
    pending.swap(children);
    while (!pending.empty()) {
        NodeData* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        node->children.clear();
        delete node;
    }
}

} // namespace engine
