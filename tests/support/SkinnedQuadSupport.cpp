/*
 * Builds a matching pair for skinning tests: a quad weighted to two bones, and a skeleton with
 * bones of the same names in another pose. The skeleton is packed as MessagePack and unpacked by
 * the model itself, so it takes the model's own reading path.
 */
#include "support/SkinnedQuadSupport.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "models/resources/VxModelSkeleton.h"
#include "support/KeyTableSupport.h"

#include <msgpack.hpp>

#include <string>
#include <vector>

namespace testsupport {

namespace {

void packNode(msgpack::packer<msgpack::sbuffer>& p, const std::string& id, float y, bool withChild)
{
    // The map size must equal the key and value pairs that follow: id and transform, plus children
    // when there is a child.
    p.pack_map(withChild ? 3 : 2);
    p.pack(keyIdForUnpacking("id"));
    p.pack(id);
    p.pack(keyIdForUnpacking("transform"));
    // The translation sits in elements 12 to 14, so y is the height above the parent.
    const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1};
    p.pack_array(16);
    for (float v : transform) {
        p.pack_float(v);
    }
    if (withChild) {
        p.pack(keyIdForUnpacking("children"));
        p.pack_array(1);
        packNode(p, "tip", 3, false);
    }
}

} // namespace

MeshPack twoBoneQuad()
{
    std::vector<float> vertices;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        // Fourteen floats a vertex, in the order of the attributes below: position 3, normal 3,
        // weights 4, joint indices 4. The full weight is on the first joint: corner (1, 1) gets
        // index 1, "tip", and (1, -1) gets 0, "root".
        vertices.insert(vertices.end(), {c[0], c[1], 0, 0, 0, 1, 1, 0, 0, 0, c[1] > 0 ? 1.0f : 0.0f, 0, 0, 0});
    }
    MeshPack pack;
    pack.buffers = {floatBytes(vertices), indexBytes({0, 1, 2, 0, 2, 3})};
    pack.attributes = {{0, 0, "vertexPosition", 3},
                       {0, 0, "vertexNormal", 3},
                       {0, 0, "vertexJointWeights", 4},
                       {0, 0, "vertexJointIndices", 4},
                       {1, 1, "", 0}};
    pack.hasBones = true;
    // The -1 undoes the height of "tip" when bound. With "tip" at 3, a top vertex at y 1 ends at 1
    // - 1 + 3 = 3.
    pack.bones = {{"root", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                  {"tip", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1}}};
    return pack;
}

std::shared_ptr<VxModelSkeleton> raisedSkeleton()
{
    VxModelController::getInstance()->clearAllModels();
    setCollectingKeys(false);
    // Must come before the packing below, which looks up key ids by name.
    installStandardKeys({"nodes", "transform"});
    auto skeleton = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
    msgpack::object_handle handle = packed([](msgpack::packer<msgpack::sbuffer>& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("nodes"));
        p.pack_array(1);
        packNode(p, "root", 0, true);
    });
    skeleton->unpackAttributes(VxPackContext::fromObject(handle.get()));
    return skeleton;
}

} // namespace testsupport
