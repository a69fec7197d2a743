/*
 * Deletes both lists' root nodes; each node deletes its own subtree.
 */
#include "engine/3d/NodeDatas.h"

namespace engine {

NodeDatas::~NodeDatas()
{
    for (NodeData* node : skeleton) {
        delete node;
    }
    for (NodeData* node : nodes) {
        delete node;
    }
}

} // namespace engine
