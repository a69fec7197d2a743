/*
 * Owns a skeleton's root nodes through raw pointers and copies, saves and loads their trees with
 * VxSkeletonNodeRecords. Roots enter the list through adoptRoot, and the destructor deletes them.
 */
#include "models/resources/VxModelSkeleton.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "engine/3d/NodeData.h"
#include "models/resources/VxSkeletonNodeRecords.h"

VX_DEFINE_MODEL_CLASS(VxModelSkeleton, VxModel)

std::shared_ptr<VxModel> createVxModelSkeleton()
{
    return adoptModel(new VxModelSkeleton(""));
}

namespace {

void adoptRoot(std::vector<engine::NodeData*>& nodes, std::unique_ptr<engine::NodeData> node)
{
    // The order matters: if push_back throws, the unique_ptr still owns the node and frees it.
    // Only once the list holds the pointer is ownership given up.
    nodes.push_back(node.get());
    node.release();
}

} // namespace

VxModelSkeleton::VxModelSkeleton(const VxModelSkeleton& source) : VxBaseModelSkeleton(source)
{
    try {
        for (const engine::NodeData* node : source.m_nodes) {
            adoptRoot(m_nodes, VxSkeletonNodeRecords::copy(*node));
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the roots copied
        // so far are deleted here.
        for (engine::NodeData* node : m_nodes) {
            delete node;
        }
        throw;
    }
}

VxModelSkeleton::~VxModelSkeleton()
{
    for (engine::NodeData* node : m_nodes) {
        delete node;
    }
}

void VxModelSkeleton::collectKeys()
{
    VxBaseModelSkeleton::collectKeys();
    for (const char* name : {"nodes", "id", "transform", "children"}) {
        addCollectedKeyName(name);
    }
}

void VxModelSkeleton::packAttributes(VxPackContext& context)
{
    VxBaseModelSkeleton::packAttributes(context);
    if (m_nodes.empty()) {
        return;
    }
    std::vector<msgpack::object> roots;
    roots.reserve(m_nodes.size());
    for (const engine::NodeData* node : m_nodes) {
        roots.push_back(VxSkeletonNodeRecords::write(*node, context));
    }
    context.put("nodes", roots);
}

void VxModelSkeleton::unpackAttributes(const VxPackContext& context)
{
    VxBaseModelSkeleton::unpackAttributes(context);
    const msgpack::object* roots = context.find("nodes");
    if (!roots) {
        return;
    }
    if (roots->type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    for (std::uint32_t i = 0; i < roots->via.array.size; ++i) {
        // Each root joins the list as soon as it is read, so the destructor frees it even if a
        // later one throws.
        adoptRoot(m_nodes, VxSkeletonNodeRecords::read(roots->via.array.ptr[i]));
    }
}
