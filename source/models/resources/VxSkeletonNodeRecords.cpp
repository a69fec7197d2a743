/*
 * Converts a tree of joint nodes to and from nested msgpack maps, and duplicates such a tree in
 * memory. Each of the three operations handles one node and then recurses into its children in
 * list order, so sibling order survives. Reading and copying build nodes under unique_ptr and hand
 * them to the parent's raw pointer list through one helper.
 */
#include "models/resources/VxSkeletonNodeRecords.h"

#include "core/VxPackContext.h"
#include "core/attributes/VxNumberArrays.h"
#include "engine/3d/NodeData.h"

#include <string>
#include <vector>

namespace {

// The pointer is released only after push_back has succeeded: if the list fails to grow, the
// unique_ptr still frees the child.
void adoptChild(engine::NodeData& parent, std::unique_ptr<engine::NodeData> child)
{
    parent.children.push_back(child.get());
    child.release();
}

} // namespace

std::unique_ptr<engine::NodeData> VxSkeletonNodeRecords::read(const msgpack::object& map)
{
    return read(map, 1);
}

std::unique_ptr<engine::NodeData> VxSkeletonNodeRecords::read(const msgpack::object& map, int depth)
{
    // The root counts as depth 1, so 256 nested levels are read and the 257th throws. This bounds
    // the recursion on the call stack.
    if (depth > kMaximumDepth) {
        throw msgpack::type_error();
    }
    const VxPackContext record = VxPackContext::fromObject(map);
    auto node = std::make_unique<engine::NodeData>();
    record.get("id", node->id);
    if (const msgpack::object* transform = record.find("transform")) {
        readFloatArray(*transform, node->transform.m, 16);
    }
    if (const msgpack::object* children = record.find("children")) {
        if (children->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        for (std::uint32_t i = 0; i < children->via.array.size; ++i) {
            adoptChild(*node, read(children->via.array.ptr[i], depth + 1));
        }
    }
    return node;
}

msgpack::object VxSkeletonNodeRecords::write(const engine::NodeData& node, const VxPackContext& zoneOwner)
{
    VxPackContext record(&zoneOwner.zone());
    record.put("id", node.id);
    std::vector<msgpack::object> transform(std::begin(node.transform.m), std::end(node.transform.m));
    record.put("transform", transform);
    if (!node.children.empty()) {
        std::vector<msgpack::object> children;
        children.reserve(node.children.size());
        for (const engine::NodeData* child : node.children) {
            // Passing this record on puts the whole tree into one zone, so nested maps live as
            // long as the root's.
            children.push_back(write(*child, record));
        }
        record.put("children", children);
    }
    return record.toObject();
}

std::unique_ptr<engine::NodeData> VxSkeletonNodeRecords::copy(const engine::NodeData& node)
{
    auto copied = std::make_unique<engine::NodeData>();
    copied->id = node.id;
    copied->transform = node.transform;
    for (const engine::NodeData* child : node.children) {
        adoptChild(*copied, copy(*child));
    }
    return copied;
}
