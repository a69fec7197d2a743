/*
 * Checks how a skeleton reads its node tree from a msgpack record, writes it back, copies it and
 * rejects malformed input. The tests write records by hand, readNodes() wraps them in a map with
 * the single entry "nodes", and unpackAttributes() builds the tree. outline() then turns the tree
 * into one line of text, so a whole hierarchy is compared at once. Keys are looked up in a global
 * key table, which has to be installed before a record is written.
 */
#include "models/resources/VxModelSkeleton.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "engine/3d/NodeData.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

// A node map written by hand: "id", optionally "transform" with the given
// numbers, optionally "children" written by the callback.
struct NodeSpec {
    std::string id;
    // Empty means that the entry is not written at all, which is how the tests reach the reader's
    // default.
    std::vector<float> transform;
    // Empty leaves out the "children" entry as well; a leaf is not written with an empty array.
    std::vector<NodeSpec> children;
};

void packNode(Packer& p, const NodeSpec& node)
{
    // The count must match the entries that follow, or the rest of the stream would be read
    // wrongly. A node with a transform and no children has 2.
    p.pack_map(1 + (node.transform.empty() ? 0 : 1) + (node.children.empty() ? 0 : 1));
    p.pack(keyIdForUnpacking("id"));
    p.pack(node.id);
    if (!node.transform.empty()) {
        p.pack(keyIdForUnpacking("transform"));
        // The length comes from the given numbers and is not forced to 16, so that wrong lengths
        // can be written too.
        p.pack_array(static_cast<std::uint32_t>(node.transform.size()));
        for (float value : node.transform) {
            p.pack_float(value);
        }
    }
    if (!node.children.empty()) {
        p.pack(keyIdForUnpacking("children"));
        p.pack_array(static_cast<std::uint32_t>(node.children.size()));
        for (const NodeSpec& child : node.children) {
            // Each child map follows the array header directly, so the recursion writes the tree
            // depth first.
            packNode(p, child);
        }
    }
}

// Gives 0.5, 1.5, 2.5 and so on. These are exact in a float, so they can be compared without a
// tolerance, and the first one differs from the 1 of an identity matrix.
std::vector<float> counting(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(i) + 0.5f);
    }
    return values;
}

// "id", "transform" and the names of each child, depth first.
std::string outline(const engine::NodeData& node)
{
    // Only the first matrix element is shown, cut to three characters: 0.5 prints as "0.500000"
    // and becomes "0.5". This is enough to tell a counting() transform from the identity.
    std::string text = node.id + "(" + std::to_string(node.transform.m[0]).substr(0, 3) + ")";
    if (!node.children.empty()) {
        text += "[";
        for (const engine::NodeData* child : node.children) {
            text += outline(*child) + " ";
        }
        // Every child leaves a space behind it, and the last of these is turned into the closing
        // bracket.
        text.back() = ']';
    }
    return text;
}

std::string outline(const VxModelSkeleton& skeleton)
{
    std::string text;
    for (const engine::NodeData* node : skeleton.nodes()) {
        // Each root ends with a semicolon, so neighbouring roots stay apart and a skeleton without
        // nodes gives an empty text.
        text += outline(*node) + ";";
    }
    return text;
}

class VxModelSkeletonTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        // Has to come before the first record, since packNode() and readNodes() get their keys
        // from this table.
        installStandardKeys({"nodes", "transform"});
        skeleton = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
    }

    // Reads a record whose only entry is "nodes", written by the callback.
    void readNodes(const std::function<void(Packer&)>& writeNodes)
    {
        // The record goes into the member, not into a local, so its data stays alive after this
        // function returns. The next call replaces it.
        handle = packed([&](Packer& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("nodes"));
            writeNodes(p);
        });
        skeleton->unpackAttributes(VxPackContext::fromObject(handle.get()));
    }
    void readRoots(const std::vector<NodeSpec>& roots)
    {
        readNodes([&](Packer& p) {
            // With no roots this still writes an array, an empty one, which is a different input
            // from a record without "nodes".
            p.pack_array(static_cast<std::uint32_t>(roots.size()));
            for (const NodeSpec& root : roots) {
                packNode(p, root);
            }
        });
    }

    std::shared_ptr<VxModelSkeleton> skeleton;
    // Owns the memory that the unpacked strings and arrays of the last record point into.
    msgpack::object_handle handle;
};

} // namespace

TEST_F(VxModelSkeletonTest, ReadsRootsAndChildrenInOrder)
{
    // Covers both shapes at once: a root with a transform and two leaves, and a root without one
    // whose second child has a child of its own.
    readRoots({
        {"hip", counting(16), {{"left", {}, {}}, {"right", {}, {}}}},
        {"spine", {}, {{"neck", {}, {}}, {"arm", {}, {{"hand", {}, {}}}}}},
    });
    EXPECT_EQ(outline(*skeleton), "hip(0.5)[left(1.0) right(1.0)];spine(1.0)[neck(1.0) arm(1.0)[hand(1.0)]];");
    // outline() shows only element 0, so the other elements are compared here. Number i must land
    // in m[i], which rules out a transposed matrix.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(skeleton->nodes()[0]->transform.m[i], static_cast<float>(i) + 0.5f);
    }
}

TEST_F(VxModelSkeletonTest, NodeWithOnlyAnIdIsAnIdentityLeaf)
{
    readRoots({{"root", {}, {}}});
    ASSERT_EQ(skeleton->nodes().size(), 1u);
    // A default-made matrix is the identity, the value a node keeps when its record has no
    // transform.
    EXPECT_EQ(skeleton->nodes()[0]->transform, engine::Mat4());
    EXPECT_TRUE(skeleton->nodes()[0]->children.empty());
}

TEST_F(VxModelSkeletonTest, TransformsOfIntegersAreAccepted)
{
    readNodes([](Packer& p) {
        p.pack_array(1);
        p.pack_map(1);
        p.pack(keyIdForUnpacking("transform"));
        p.pack_array(16);
        for (int i = 0; i < 16; ++i) {
            // The numbers run from -8 to 7, so both negative and positive integers, which msgpack
            // keeps as different types, must be turned into floats.
            p.pack(i - 8);
        }
    });
    ASSERT_EQ(skeleton->nodes().size(), 1u);
    // The record has no "id" entry, which is accepted and leaves the id empty.
    EXPECT_EQ(skeleton->nodes()[0]->id, "");
    EXPECT_EQ(skeleton->nodes()[0]->transform.m[0], -8.0f);
    EXPECT_EQ(skeleton->nodes()[0]->transform.m[15], 7.0f);
}

TEST_F(VxModelSkeletonTest, AbsentOrEmptyNodesGiveNone)
{
    // First the entry is missing altogether, then it is present as an empty array. Neither is an
    // error.
    handle = packed([](Packer& p) { p.pack_map(0); });
    skeleton->unpackAttributes(VxPackContext::fromObject(handle.get()));
    EXPECT_TRUE(skeleton->nodes().empty());
    readRoots({});
    EXPECT_TRUE(skeleton->nodes().empty());
}

// Each case breaks one thing and leaves the rest well formed, so the error can only come from the
// named part.
TEST_F(VxModelSkeletonTest, MalformedNodesAreTypeErrorsAndEarlierRootsStay)
{
    const std::vector<std::pair<std::string, std::function<void(Packer&)>>> cases = {
        {"nodes not an array", [](Packer& p) { p.pack_map(0); }},
        {"node not a map",
         [](Packer& p) {
             p.pack_array(1);
             p.pack(3);
         }},
        {"15 numbers",
         [](Packer& p) {
             p.pack_array(1);
             // One number too few and, in the next case, one too many: the length has to be
             // exactly 16.
             packNode(p, {"a", counting(15), {}});
         }},
        {"17 numbers",
         [](Packer& p) {
             p.pack_array(1);
             packNode(p, {"a", counting(17), {}});
         }},
        {"id not a text",
         [](Packer& p) {
             p.pack_array(1);
             p.pack_map(1);
             p.pack(keyIdForUnpacking("id"));
             p.pack(7);
         }},
        {"transform element not a number",
         [](Packer& p) {
             p.pack_array(1);
             p.pack_map(1);
             p.pack(keyIdForUnpacking("transform"));
             // The length is right here, so the test gets past the length check to the type of the
             // elements.
             p.pack_array(16);
             for (int i = 0; i < 16; ++i) {
                 p.pack(std::string("x"));
             }
         }},
        {"children not an array",
         [](Packer& p) {
             p.pack_array(1);
             p.pack_map(1);
             p.pack(keyIdForUnpacking("children"));
             p.pack_map(0);
         }},
        {"child not a map",
         [](Packer& p) {
             p.pack_array(1);
             p.pack_map(1);
             p.pack(keyIdForUnpacking("children"));
             p.pack_array(1);
             // A nil child is an error; it is not skipped as a missing node.
             p.pack_nil();
         }},
    };
    for (const auto& [name, writeNodes] : cases) {
        SCOPED_TRACE(name);
        // A new skeleton for each case keeps a failed read from affecting the next one.
        skeleton = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
        EXPECT_THROW(readNodes(writeNodes), msgpack::type_error);
    }

    skeleton = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
    EXPECT_THROW(readNodes([](Packer& p) {
                     p.pack_array(2);
                     // This root is complete before the second one fails. A failed read is not
                     // rolled back, so "kept" remains and nothing of "bad" is added.
                     packNode(p, {"kept", {}, {}});
                     packNode(p, {"bad", counting(15), {}});
                 }),
                 msgpack::type_error);
    EXPECT_EQ(outline(*skeleton), "kept(1.0);");
}

TEST_F(VxModelSkeletonTest, NestingDeeperThanTheLimitIsATypeError)
{
    // Builds a chain in which each node has one child. The loop opens depth - 1 maps and the empty
    // map at the end is the innermost node, so the depth counts the root as 1. The depth is
    // captured by value because the returned lambda runs after this call has ended.
    auto nest = [](int depth) {
        return [depth](Packer& p) {
            p.pack_array(1);
            for (int level = 1; level < depth; ++level) {
                p.pack_map(1);
                p.pack(keyIdForUnpacking("children"));
                p.pack_array(1);
            }
            p.pack_map(0);
        };
    };
    // 256 levels are the deepest accepted chain, and one more throws.
    readNodes(nest(256));
    ASSERT_EQ(skeleton->nodes().size(), 1u);
    // Starts afresh, because the tree read above would make the check for emptiness fail.
    skeleton = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
    EXPECT_THROW(readNodes(nest(257)), msgpack::type_error);
    // The fault lies inside the first root here, so that root is not kept, unlike a root completed
    // before the error.
    EXPECT_TRUE(skeleton->nodes().empty());
}

TEST_F(VxModelSkeletonTest, ClonesOwnTheirNodes)
{
    readRoots({{"hip", counting(16), {{"leg", {}, {}}}}});
    auto copy = std::static_pointer_cast<VxModelSkeleton>(skeleton->clone(true, false));
    ASSERT_EQ(outline(*copy), outline(*skeleton));
    // Changes a root and then a node below it, so a copy that duplicated only the top level would
    // be noticed in the source.
    copy->nodes()[0]->id = "changed";
    copy->nodes()[0]->children[0]->transform.m[0] = 9;
    EXPECT_EQ(outline(*skeleton), "hip(0.5)[leg(1.0)];");
    EXPECT_NE(copy->nodes()[0], skeleton->nodes()[0]);
}

TEST_F(VxModelSkeletonTest, WritesNodesAndReadsThemBack)
{
    readRoots({{"hip", counting(16), {{"leg", {}, {}}}}, {"tail", {}, {}}});
    // Declared before the context that packs into it, so it is destroyed after it.
    msgpack::zone zone;
    VxPackContext context(&zone);
    skeleton->packAttributes(context);
    // The handle must live as long as the record and the node pointers below, which refer to its
    // data.
    msgpack::object_handle written = reread(context.toObject());
    VxPackContext record = VxPackContext::fromObject(written.get());

    // A leaf has no "children"; fractions are 32-bit floats.
    const msgpack::object* nodes = record.find("nodes");
    ASSERT_NE(nodes, nullptr);
    // Element 1 is "tail", which has no children, and element 0 is "hip".
    VxPackContext leaf = VxPackContext::fromObject(nodes->via.array.ptr[1]);
    EXPECT_EQ(leaf.find("children"), nullptr);
    VxPackContext hip = VxPackContext::fromObject(nodes->via.array.ptr[0]);
    EXPECT_EQ(hip.find("transform")->via.array.ptr[0].type, msgpack::type::FLOAT32);

    auto readBack = std::static_pointer_cast<VxModelSkeleton>(createVxModelSkeleton());
    readBack->unpackAttributes(record);
    // Compares with the source and not with a fixed text, so whatever was written must lead to the
    // same outline.
    EXPECT_EQ(outline(*readBack), outline(*skeleton));

    auto empty = createVxModelSkeleton();
    msgpack::zone emptyZone;
    VxPackContext emptyRecord(&emptyZone);
    empty->packAttributes(emptyRecord);
    // Without nodes the entry is left out, and reading such a record gives no nodes again.
    EXPECT_EQ(emptyRecord.find("nodes"), nullptr);
}

TEST_F(VxModelSkeletonTest, CollectsTheNodeKeys)
{
    // The collected names are global, so they are cleared before the check and again after it.
    clearCollectedKeyNames();
    skeleton->collectKeys();
    // The skeleton has no nodes here, yet the keys used inside a node must be reported as well.
    for (const char* name : {"nodes", "id", "transform", "children"}) {
        EXPECT_EQ(collectedKeyNames().count(name), 1u) << name;
    }
    clearCollectedKeyNames();
}
