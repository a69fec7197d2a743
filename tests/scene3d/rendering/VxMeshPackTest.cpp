/*
 * Tests turning the bytes of a mesh pack into node, mesh and material records, and fetching a
 * mesh's triangle corners from the sprite cache or from such a pack. A MeshPack describes a pack,
 * meshPackBytes writes it out, and read() runs the reader on the bytes while catching its log.
 * Sound packs are checked record by record; unsound ones must leave no records and one log line
 * with the reason. The last test works through the shared search paths and cache, so it restores
 * the first and empties the second when done.
 */
#include "scene3d/rendering/VxMeshPack.h"

#include "core/VxLog.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/3d/MaterialDatas.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/ModelData.h"
#include "engine/3d/NodeDatas.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "models/resources/VxModelMesh.h"
#include "support/MeshPackWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;
using engine::GLProgram;

namespace {

struct ReadResult {
    bool ok = false;
    VxMeshPackRecords records;
    std::vector<std::string> log;
};

// Runs the reader with the log diverted into the result. captureLogLines hands back the previous
// target, which is put back before returning so that later lines do not land in this result's
// vector.
ReadResult read(const std::string& bytes, const std::string& node = "Mesh")
{
    ReadResult result;
    std::vector<std::string>* before = captureLogLines(&result.log);
    result.ok = readMeshPackBytes("p.pack_mesh", node, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), result.records);
    captureLogLines(before);
    return result;
}

// Call it only after a successful read, since a refused pack leaves meshes null. The reference
// points into r, so r has to outlive it.
const engine::MeshData& meshOf(const ReadResult& r)
{
    return *r.records.meshes->meshDatas.at(0);
}

const engine::ModelData& modelOf(const ReadResult& r)
{
    return *r.records.nodes->nodes.at(0)->modelNodeDatas.at(0);
}

// Eight floats a vertex: position, normal and texture coordinate. Vertex n starts at float 8n, so
// element 9 is the y of the second vertex and element 18 the z of the third.
const std::vector<float> kTriangle = {0, 0, 0, 0, 0, 1, 0, 0, //
                                      1, 0, 0, 0, 0, 1, 1, 0, //
                                      0, 1, 0, 0, 0, 1, 0, 1};

// Three vertices of position (3), joint weights (4) and joint indices (4), every vertex on the joint.
MeshPack skinnedPack(float joint, int bones)
{
    // The joint is a float in the vertex data, which lets callers ask for 0.5 or -1. A usable
    // joint is whole, not negative, below the number of bones and below 60: joint 60 is refused
    // even with 61 bones.
    std::vector<float> vertices;
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& p : positions) {
        // Eleven floats make 44 bytes. The first joint carries the whole weight; the other three
        // slots name joint 0 with weight 0.
        vertices.insert(vertices.end(), {p[0], p[1], p[2], 1, 0, 0, 0, joint, 0, 0, 0});
    }
    MeshPack pack;
    pack.buffers = {floatBytes(vertices), indexBytes({0, 1, 2})};
    pack.attributes = {
        {0, 0, "vertexPosition", 3}, {0, 0, "vertexJointWeights", 4}, {0, 0, "vertexJointIndices", 4}, {1, 1, "", 0}};
    pack.hasBones = true;
    for (int i = 0; i < bones; ++i) {
        // bone0 gets the identity and bone1 a y of -1. The translation sits in elements 12 to 14
        // of the column-major matrix, so y is element 13.
        const double down = -i;
        pack.bones.push_back({"bone" + std::to_string(i), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, down, 0, 1}});
    }
    return pack;
}

// Takes the pack by value, so each change works on its own copy and the pack passed in stays good
// for the next case.
template <class Change>
std::string changed(MeshPack pack, Change change)
{
    change(pack);
    return meshPackBytes(pack);
}

} // namespace

TEST(VxMeshPackTest, APackBecomesOneNodeDrawingOneMeshOfItsAttributesInFileOrder)
{
    MeshPack plain = litPack(kTriangle, {0, 1, 2});
    MeshPack binKeys = plain;
    binKeys.binTexts = true;
    MeshPack floatNumbers = plain;
    floatNumbers.floatNumbers = true;
    // Bytes after the end of the map must not matter, even ones that would not parse.
    floatNumbers.trailing = "\xc1 anything after the map";
    MeshPack unknownFirst = plain;
    // An unknown attribute first only chooses the vertex buffer (here buffer 1, indices in 0).
    unknownFirst.buffers = {indexBytes({0, 1, 2}), floatBytes(kTriangle)};
    // vertexColor adds nothing to the layout, so a vertex still has 3 + 3 + 2 = 8 floats. The
    // unnamed entry for buffer 9 points outside the two buffers and does no harm, because the last
    // entry is the one that gives the indices.
    unknownFirst.attributes = {{0, 1, "vertexColor", 4},
                               {0, 1, "vertexPosition", 3},
                               {0, 1, "vertexNormal", 3},
                               {0, 1, "vertexTexCoord", 2},
                               {7, 9, "", 0},
                               {1, 0, "", 0}};
    // The four packs differ only in how they are written, so one set of expectations holds for all
    // of them.
    for (const MeshPack* pack : {&plain, &binKeys, &floatNumbers, &unknownFirst}) {
        const ReadResult r = read(meshPackBytes(*pack), "Rock");
        ASSERT_TRUE(r.ok) << (r.log.empty() ? "" : r.log.front());
        EXPECT_TRUE(r.log.empty());
        const engine::MeshData& mesh = meshOf(r);
        EXPECT_EQ(mesh.getPerVertexSize(), 32);
        EXPECT_EQ(mesh.vertexSizeInFloat, 8);
        // Fatal, because the loop below indexes three attributes.
        ASSERT_EQ(mesh.attribs.size(), 3u);
        const int slots[] = {GLProgram::VERTEX_ATTRIB_POSITION, GLProgram::VERTEX_ATTRIB_NORMAL,
                             GLProgram::VERTEX_ATTRIB_TEX_COORD};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mesh.attribs[i].vertexAttrib, slots[i]);
            EXPECT_EQ(mesh.attribs[i].attribSizeBytes, mesh.attribs[i].size * 4);
        }
        EXPECT_EQ(mesh.vertex, kTriangle);
        ASSERT_EQ(mesh.subMeshIndices.size(), 1u);
        EXPECT_EQ(mesh.subMeshIndices[0], (std::vector<unsigned short>{0, 1, 2}));
        EXPECT_EQ(mesh.subMeshIds, (std::vector<std::string>{"1"}));
        EXPECT_EQ(mesh.subMeshAABB.at(0)._min, engine::Vec3(0, 0, 0));
        EXPECT_EQ(mesh.subMeshAABB.at(0)._max, engine::Vec3(1, 1, 0));
        ASSERT_EQ(r.records.nodes->nodes.size(), 1u);
        EXPECT_TRUE(r.records.nodes->skeleton.empty());
        EXPECT_EQ(r.records.nodes->nodes[0]->id, "Rock");
        EXPECT_EQ(r.records.nodes->nodes[0]->transform, engine::Mat4::IDENTITY);
        // The same id as in the mesh's subMeshIds, which ties the node's model data to its
        // triangles.
        EXPECT_EQ(modelOf(r).subMeshId, "1");
        EXPECT_TRUE(modelOf(r).bones.empty());
        EXPECT_TRUE(r.records.materials->materials.empty());
    }
}

TEST(VxMeshPackTest, BonesGiveTheModelDataItsBoneNamesAndInverseBindPosesFromIntegersOrFloats)
{
    MeshPack pack = skinnedPack(1, 2);
    // Puts a fraction among whole numbers. 0.5 has an exact float value, so the comparison below
    // can be exact.
    pack.bones[1].transform[12] = 0.5;
    const ReadResult r = read(meshPackBytes(pack));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(modelOf(r).bones, (std::vector<std::string>{"bone0", "bone1"}));
    ASSERT_EQ(modelOf(r).invBindPose.size(), 2u);
    EXPECT_EQ(modelOf(r).invBindPose[0], engine::Mat4::IDENTITY);
    EXPECT_EQ(modelOf(r).invBindPose[1].m[12], 0.5f);
    EXPECT_EQ(modelOf(r).invBindPose[1].m[13], -1.0f);
    EXPECT_EQ(meshOf(r).getPerVertexSize(), 44);
}

TEST(VxMeshPackTest, EveryUnsoundPackIsRefusedWithOneLineAndNothingMade)
{
    const MeshPack good = litPack(kTriangle, {0, 1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::string bytes;
        // A part of the log line that shows the pack was refused for the intended fault and not
        // for another one.
        const char* reason;
    };
    // The first six are raw bytes, among them headers that claim far more content than follows.
    // The literal with "buffers" is split because a hex escape runs on through hex digits and
    // would swallow the "b". The others alter one aspect of the good pack or use a skinned pack
    // with an unusable joint.
    const Case cases[] = {
        {"empty file", "", "cannot be read"},
        {"nil", "\xc0", "not a map"},
        {"an array", "\x91\x01", "not a map"},
        {"5 bytes claiming 2^32 elements", "\xdd\xff\xff\xff\xff", "damaged data"},
        {"a map claiming 2^32 entries", "\xdf\xff\xff\xff\xff", "damaged data"},
        {"a bin claiming 4 GiB",
         std::string("\x81\xa7"
                     "buffers\xc6\xff\xff\xff\xff",
                     14),
         "damaged data"},
        {"no attributes", changed(good, [](MeshPack& p) { p.leftOut = {"attributes"}; }), "no \"attributes\""},
        {"no buffers", changed(good, [](MeshPack& p) { p.leftOut = {"buffers"}; }), "no \"buffers\""},
        {"empty buffers", changed(good, [](MeshPack& p) { p.buffers.clear(); }), "\"buffers\""},
        {"empty attributes", changed(good, [](MeshPack& p) { p.attributes.clear(); }), "\"attributes\""},
        {"one buffer for both", changed(good, [](MeshPack& p) { p.attributes.back().buffer = 0; }), "one buffer"},
        {"no index buffer",
         changed(good,
                 [](MeshPack& p) {
                     // Buffer and attribute go together: dropping the buffer alone would leave an
                     // attribute naming buffer 1 in a list of one, which is the "outside" case.
                     p.buffers.pop_back();
                     p.attributes.pop_back();
                 }),
         "no index buffer"},
        {"a buffer past the list", changed(good, [](MeshPack& p) { p.attributes[1].buffer = 2; }), "outside"},
        {"a negative buffer", changed(good, [](MeshPack& p) { p.attributes.back().buffer = -1; }), "outside"},
        {"vertex bytes of a part float", changed(good, [](MeshPack& p) { p.buffers[0] += "x"; }), "floats"},
        {"index bytes of a part index", changed(good, [](MeshPack& p) { p.buffers[1] += "x"; }), "indices"},
        {"an index past the vertices",
         changed(good,
                 [](MeshPack& p) {
                     // Three vertices allow the indices 0 to 2, so 3 is the first one past them.
                     p.buffers[1] = indexBytes({0, 1, 3});
                 }),
         "lies past"},
        {"two indices",
         changed(good,
                 [](MeshPack& p) {
                     p.buffers[1] = indexBytes({0, 1});
                 }),
         "triangles"},
        {"vertex size 0", changed(good, [](MeshPack& p) { p.attributes[2].vertexSize = 0; }), "not 1 to 4"},
        {"vertex size 5", changed(good, [](MeshPack& p) { p.attributes[1].vertexSize = 5; }), "not 1 to 4"},
        {"normal first", changed(good, [](MeshPack& p) { std::swap(p.attributes[0], p.attributes[1]); }),
         "first attribute"},
        {"a flat position", changed(good, [](MeshPack& p) { p.attributes[0].vertexSize = 2; }), "first attribute"},
        {"no position at all",
         changed(good,
                 [](MeshPack& p) {
                     // With the position gone, an attribute the reader does not use is the only
                     // one left on the vertex buffer, so the refusal names the missing position.
                     p.attributes = {{0, 0, "vertexColor", 4}, {1, 1, "", 0}};
                 }),
         "no \"vertexPosition\""},
        {"a position not finite",
         changed(good,
                 [&](MeshPack& p) {
                     std::vector<float> v = kTriangle;
                     v[9] = nan;
                     p.buffers[0] = floatBytes(v);
                 }),
         "not finite"},
        {"an infinite position",
         changed(good,
                 [&](MeshPack& p) {
                     std::vector<float> v = kTriangle;
                     v[18] = std::numeric_limits<float>::infinity();
                     p.buffers[0] = floatBytes(v);
                 }),
         "not finite"},
        {"a joint past the bones", meshPackBytes(skinnedPack(2, 2)), "joint index"},
        {"a joint of no bone", meshPackBytes(skinnedPack(0, 0)), "joint index"},
        {"a joint past the skin's 60", meshPackBytes(skinnedPack(60, 61)), "joint index"},
        {"a part joint", meshPackBytes(skinnedPack(0.5f, 2)), "joint index"},
        {"a negative joint", meshPackBytes(skinnedPack(-1, 2)), "joint index"},
        {"a 15-number transform", changed(skinnedPack(0, 1), [](MeshPack& p) { p.bones[0].transform.pop_back(); }),
         "16 numbers"},
    };
    for (const Case& c : cases) {
        const ReadResult r = read(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        // Refusal is all or nothing: not one of the three records may be left behind half filled.
        EXPECT_FALSE(r.records.nodes || r.records.meshes || r.records.materials) << c.what;
        ASSERT_EQ(r.log.size(), 1u) << c.what;
        // rfind with start 0 can match only at the beginning, so this checks the prefix, including
        // the file name given to the reader.
        EXPECT_EQ(r.log[0].rfind("[VxSprite3D] mesh pack refused: p.pack_mesh: ", 0), 0u) << r.log[0];
        EXPECT_NE(r.log[0].find(c.reason), std::string::npos) << c.what << ": " << r.log[0];
    }
}

TEST(VxMeshPackTest, TriangleVerticesComeFromTheCacheOrThePackAndOtherFormatsGiveNone)
{
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The search paths belong to a shared object, so they are kept here and set again at the end.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({folder.path()});
    ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/meshes"));

    auto mesh = std::make_shared<VxModelMesh>("Rock");
    mesh->setId(31);
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("pack_mesh", true);
    const std::string path = folder.path() + mesh->filePath();
    ASSERT_TRUE(writeFile(path, meshPackBytes(litPack(kTriangle, {2, 1, 0}))));

    // The indices are 2, 1, 0, so the corners come out in reverse; a result in plain vertex order
    // would fail.
    const std::vector<engine::Vec3> expected = {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(meshTriangleVertices(mesh), expected);
    // The same path now holds a bad pack. An empty answer shows that the earlier vertices were not
    // remembered.
    ASSERT_TRUE(writeFile(path, "\xc0"));
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    EXPECT_TRUE(meshTriangleVertices(mesh).empty());
    // Another extension is not read as a pack, even when a pack lies at its path.
    static_cast<VxAttributeString*>(mesh->attribute("Extension"))->setValue("obj", true);
    // The path is asked for again because it follows the extension, and now ends in .obj.
    ASSERT_TRUE(writeFile(folder.path() + mesh->filePath(), meshPackBytes(litPack(kTriangle, {0, 1, 2}))));
    EXPECT_TRUE(meshTriangleVertices(mesh).empty());
    // Two lines are expected: the refusal of the bad pack, then one naming the .obj file.
    captureLogLines(before);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("mesh pack refused"), std::string::npos);
    EXPECT_NE(log[1].find("VxModelMesh_ID31.obj"), std::string::npos);

    // A cache entry of the path answers without the file.
    auto* data = new engine::Sprite3DData();
    data->meshDatas = new engine::MeshDatas();
    auto* cached = new engine::MeshData();
    // One vertex of four floats, 16 bytes, used by all three indices. Only the first three floats
    // become the corner, so the 9 is dropped and the answer is (5, 6, 7) three times.
    cached->vertex = {5, 6, 7, 9};
    cached->attribs = {{4, 0, 0, 16}};
    cached->subMeshIndices = {{0, 0, 0}};
    data->meshDatas->meshDatas.push_back(cached);
    // The key is the relative path, without the temporary folder. The pack written there has other
    // corners and an extension that is not read, so only the cache can give the expected answer.
    ASSERT_TRUE(engine::Sprite3DCache::getInstance()->addSprite3DData(mesh->filePath(), data));
    EXPECT_EQ(meshTriangleVertices(mesh), (std::vector<engine::Vec3>(3, engine::Vec3(5, 6, 7))));
    // The cache is shared too; an entry left in it would answer for this path in later tests.
    engine::Sprite3DCache::getInstance()->removeAllSprite3DData();
    files->setSearchPaths(searchPaths);
}
