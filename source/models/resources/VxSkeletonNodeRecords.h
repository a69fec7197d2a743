#pragma once

#include <memory>

#include <msgpack.hpp>

namespace engine {
struct NodeData;
}

class VxPackContext;

// The stored form of a skeleton's joint nodes: one map per node, keyed by
// key ids, with "id" (a text), "transform" (16 numbers in the matrix's
// storage order) and, for a node with children, "children" (an array of the
// children's maps).
class VxSkeletonNodeRecords {
public:
    // The deepest node tree that is read: deeper nesting is malformed data.
    static constexpr int kMaximumDepth = 256;

    // A new node from its map, with its children read in order. A node
    // without "id" or "transform" keeps the empty name or the identity. Any
    // malformed entry, and a tree deeper than kMaximumDepth, throws
    // msgpack::type_error.
    static std::unique_ptr<engine::NodeData> read(const msgpack::object& map);
    // The node's map in the context's zone ("Zone not set" without one).
    // While key names are collected it only records them.
    static msgpack::object write(const engine::NodeData& node, const VxPackContext& zoneOwner);
    // A copy of the node's name, transform and, in order, of its children.
    static std::unique_ptr<engine::NodeData> copy(const engine::NodeData& node);

private:
    static std::unique_ptr<engine::NodeData> read(const msgpack::object& map, int depth);
};
