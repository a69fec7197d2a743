/*
 * Turns a MessagePack mesh pack into the engine's mesh, node and material records, and lists the
 * triangle corners of a mesh. readMeshPack loads the file and hands its bytes to
 * readMeshPackBytes, which decodes one record and passes it to build. There the layout, the
 * buffers, the indices and the bones are checked in that order, since the later checks rely on
 * numbers found by the earlier ones, and a failed check throws. refuse turns that into empty
 * records, a note and a log line. meshTriangleVertices prefers cached records and otherwise reads
 * a pack along the same path.
 */
#include "scene3d/rendering/VxMeshPack.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxPackFields.h"
#include "core/VxPackRecordReader.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/MaterialDatas.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/MeshVertexData.h"
#include "engine/3d/ModelData.h"
#include "engine/3d/NodeDatas.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "models/resources/VxBaseModelMesh.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

using engine::GLProgram;

// Defaulted here and not in the header, where the engine's record types are only declared:
// unique_ptr needs the complete types to delete them.
VxMeshPackRecords::VxMeshPackRecords() = default;
VxMeshPackRecords::~VxMeshPackRecords() = default;
VxMeshPackRecords::VxMeshPackRecords(VxMeshPackRecords&&) noexcept = default;
VxMeshPackRecords& VxMeshPackRecords::operator=(VxMeshPackRecords&&) noexcept = default;

namespace {

using Refused = VxPackRefused;
using vxpack::find;
using vxpack::isText;
using vxpack::numberOf;
using vxpack::require;
using vxpack::requireMap;
using vxpack::textOf;

// Skinning matrices the engine's skin holds.
constexpr std::size_t kMaxSkinBones = 60;

struct KnownAttribute {
    const char* name;
    int slot;
};

// The names are matched exactly. A vertex attribute with another name adds neither an attribute
// nor floats to the stride.
const KnownAttribute kKnownAttributes[] = {
    {"vertexPosition", GLProgram::VERTEX_ATTRIB_POSITION},
    {"vertexNormal", GLProgram::VERTEX_ATTRIB_NORMAL},
    {"vertexTexCoord", GLProgram::VERTEX_ATTRIB_TEX_COORD},
    {"vertexJointWeights", GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT},
    {"vertexJointIndices", GLProgram::VERTEX_ATTRIB_BLEND_INDEX},
};

// A whole 32-bit number, written as an integer or a float.
std::int32_t integerOf(const msgpack::object& o, const char* what)
{
    const double value = numberOf(o, what);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The range comes first because casting a double outside 32 bits is undefined; 3.0 passes, 3.5
    // does not.
    if (!(value >= INT32_MIN && value <= INT32_MAX) || std::floor(value) != value) {
        throw Refused(std::string(what) + " is not a whole number");
    }
    return static_cast<std::int32_t>(value);
}

float littleEndianFloat(const char* bytes)
{
    // Each byte goes through unsigned char so that one of 0x80 or more does not sign-extend over
    // the others. The bytes 00 00 80 3f give 0x3f800000, which is 1.0, whatever the byte order of
    // the machine.
    const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[3])) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A borrowed view of a buffer inside the decoded pack: it owns nothing and must not outlive the
// record.
struct Bytes {
    const char* ptr = nullptr;
    std::size_t size = 0;
};

// Builds the records of a pack that has passed every check.
void build(const msgpack::object& root, const std::string& nodeName, VxMeshPackRecords& records)
{
    requireMap(root, "the pack");
    const msgpack::object& buffers = require(root, "buffers");
    const msgpack::object& attributes = require(root, "attributes");
    if (buffers.type != msgpack::type::ARRAY || buffers.via.array.size == 0) {
        throw Refused("\"buffers\" is not a list of buffers");
    }
    if (attributes.type != msgpack::type::ARRAY || attributes.via.array.size == 0) {
        throw Refused("\"attributes\" is not a list of attributes");
    }
    const std::uint32_t bufferCount = buffers.via.array.size;

    auto mesh = std::make_unique<engine::MeshData>();
    // These defaults hold for a pack whose attributes name no index buffer: the indices are then
    // taken from buffer 1, and the check after the loop refuses a pack that has no such buffer.
    std::int32_t vertexBuffer = 0;
    std::int32_t indexBuffer = 1;
    std::size_t strideFloats = 0;
    int jointIndexOffset = -1;
    int jointIndexSize = 0;
    for (std::uint32_t i = 0; i < attributes.via.array.size; ++i) {
        const msgpack::object& attribute = attributes.via.array.ptr[i];
        requireMap(attribute, "an attribute");
        const std::int32_t type = integerOf(require(attribute, "type"), "\"type\"");
        // Type 0 describes a part of the vertex and type 1 names the index buffer; entries of
        // other types are passed over before their remaining fields are looked at.
        if (type != 0 && type != 1) {
            continue;
        }
        const std::int32_t buffer = integerOf(require(attribute, "buffer"), "\"buffer\"");
        if (buffer < 0 || static_cast<std::uint32_t>(buffer) >= bufferCount) {
            throw Refused("\"buffer\" " + std::to_string(buffer) + " lies outside \"buffers\"");
        }
        if (type == 1) {
            indexBuffer = buffer;
            continue;
        }
        vertexBuffer = buffer;
        const std::string name = textOf(require(attribute, "name"), "\"name\"");
        const std::int32_t size = integerOf(require(attribute, "vertexSize"), "\"vertexSize\"");
        if (size < 1 || size > 4) {
            throw Refused("\"vertexSize\" " + std::to_string(size) + " is not 1 to 4");
        }
        for (const KnownAttribute& known : kKnownAttributes) {
            if (name != known.name) {
                continue;
            }
            // The position has to lie at the start of each vertex with at least three floats: the
            // finiteness check below and meshTriangleVertices read x, y and z at offsets 0, 1 and
            // 2 of the stride.
            if (mesh->attribs.empty() && (known.slot != GLProgram::VERTEX_ATTRIB_POSITION || size < 3)) {
                throw Refused("the first attribute is not a \"vertexPosition\" of 3 or more");
            }
            if (known.slot == GLProgram::VERTEX_ATTRIB_BLEND_INDEX) {
                // The stride so far is the offset of this attribute in floats. After a position of
                // 3, a normal of 3, texture coordinates of 2 and weights of 4, the joint indices
                // start at float 12.
                jointIndexOffset = static_cast<int>(strideFloats);
                jointIndexSize = size;
            }
            engine::MeshVertexAttrib attrib;
            attrib.size = size;
            attrib.type = GL_FLOAT;
            attrib.vertexAttrib = known.slot;
            attrib.attribSizeBytes = size * 4;
            mesh->attribs.push_back(attrib);
            strideFloats += static_cast<std::size_t>(size);
        }
    }
    if (mesh->attribs.empty()) {
        throw Refused("no \"vertexPosition\"");
    }
    if (vertexBuffer == indexBuffer) {
        throw Refused("the vertices and the indices are one buffer");
    }
    // Catches the default index buffer of 1 in a pack with a single buffer; an index buffer named
    // by an attribute was already checked in the loop.
    if (static_cast<std::uint32_t>(indexBuffer) >= bufferCount) {
        throw Refused("no index buffer");
    }

    Bytes vertexBytes;
    Bytes indexBytes;
    for (std::uint32_t i = 0; i < bufferCount; ++i) {
        const msgpack::object& buffer = buffers.via.array.ptr[i];
        requireMap(buffer, "a buffer");
        const msgpack::object& data = require(buffer, "data");
        if (!isText(data)) {
            throw Refused("a buffer's \"data\" is not bytes");
        }
        const Bytes bytes = data.type == msgpack::type::BIN ? Bytes{data.via.bin.ptr, data.via.bin.size}
                                                            : Bytes{data.via.str.ptr, data.via.str.size};
        // Buffers that are neither of the two must still hold bytes, but are otherwise ignored.
        if (i == static_cast<std::uint32_t>(vertexBuffer)) {
            vertexBytes = bytes;
        } else if (i == static_cast<std::uint32_t>(indexBuffer)) {
            indexBytes = bytes;
        }
    }
    if (vertexBytes.size % 4 != 0) {
        throw Refused("the vertex bytes are no whole number of floats");
    }
    if (indexBytes.size % 2 != 0) {
        throw Refused("the index bytes are no whole number of indices");
    }
    const std::size_t floatCount = vertexBytes.size / 4;
    // The stride is at least 3 here, because the first attribute is a position, so this cannot
    // divide by zero. 960 bytes are 240 floats, and with a stride of 8 that makes 30 vertices.
    // Floats left over after the last whole vertex are not counted, so no accepted index reaches
    // them.
    const std::size_t vertexCount = floatCount / strideFloats;
    if (vertexCount > engine::MeshVertexData::MAX_VERTICES) {
        throw Refused("more than " + std::to_string(engine::MeshVertexData::MAX_VERTICES) + " vertices");
    }
    mesh->vertex.resize(floatCount);
    for (std::size_t i = 0; i < floatCount; ++i) {
        mesh->vertex[i] = littleEndianFloat(vertexBytes.ptr + i * 4);
    }
    // Only positions are checked for NaN and infinity; the bounding box computed further down is
    // made from them.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (!std::isfinite(mesh->vertex[v * strideFloats + k])) {
                throw Refused("the position of vertex " + std::to_string(v) + " is not finite");
            }
        }
    }
    const std::size_t indexCount = indexBytes.size / 2;
    if (indexCount % 3 != 0) {
        throw Refused("the indices are no whole number of triangles");
    }
    std::vector<unsigned short> indices(indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        // Low byte first, so the bytes 2c 01 give 300.
        indices[i] = static_cast<unsigned short>(static_cast<unsigned char>(indexBytes.ptr[i * 2]) |
                                                 static_cast<unsigned char>(indexBytes.ptr[i * 2 + 1]) << 8);
        // This bound is what lets later code use an index to address a vertex: with 30 vertices,
        // 29 is the highest one accepted. An empty vertex buffer therefore refuses any index.
        if (indices[i] >= vertexCount) {
            throw Refused("index " + std::to_string(indices[i]) + " lies past the " + std::to_string(vertexCount) +
                          " vertices");
        }
    }

    auto model = std::make_unique<engine::ModelData>();
    model->subMeshId = "1";
    // Bones are optional. Without the list the mesh is kept as it is and its joint indices, if it
    // has some, are not checked.
    if (const msgpack::object* bones = find(root, "bones")) {
        if (bones->type != msgpack::type::ARRAY) {
            throw Refused("\"bones\" is not a list");
        }
        for (std::uint32_t i = 0; i < bones->via.array.size; ++i) {
            const msgpack::object& bone = bones->via.array.ptr[i];
            requireMap(bone, "a bone");
            model->bones.push_back(textOf(require(bone, "id"), "a bone's \"id\""));
            const msgpack::object& transform = require(bone, "transform");
            if (transform.type != msgpack::type::ARRAY || transform.via.array.size != 16) {
                throw Refused("a bone's \"transform\" is not 16 numbers");
            }
            engine::Mat4 matrix;
            for (std::uint32_t k = 0; k < 16; ++k) {
                matrix.m[k] = static_cast<float>(numberOf(transform.via.array.ptr[k], "a bone's \"transform\""));
                // Tested after narrowing, since a finite double too large for a float becomes
                // infinite.
                if (!std::isfinite(matrix.m[k])) {
                    throw Refused("the \"transform\" of bone " + std::to_string(i) + " is not finite");
                }
            }
            model->invBindPose.push_back(matrix);
        }
        // The limit for joint indices is the number of bones kept. With 75 bones it is 60, so
        // joint 59 is accepted and joint 60 refuses the pack; with 20 bones the highest joint is
        // 19.
        const std::size_t limit = std::min(model->bones.size(), kMaxSkinBones);
        if (model->bones.size() > kMaxSkinBones) {
            // No vertex may name them: they would only be nodes to move.
            records.note = std::to_string(model->bones.size()) + " bones, more than " + std::to_string(kMaxSkinBones) +
                           " a skin moves: the first " + std::to_string(kMaxSkinBones) + " are kept";
            // Names and inverse bind poses are parallel lists, so both are cut to the same length.
            model->bones.resize(kMaxSkinBones);
            model->invBindPose.resize(kMaxSkinBones);
        }
        // The loop does not run for a mesh without joint indices, whose offset is still -1. The
        // negated test below also refuses NaN.
        for (std::size_t v = 0; jointIndexOffset >= 0 && v < vertexCount; ++v) {
            for (int k = 0; k < jointIndexSize; ++k) {
                const float joint = mesh->vertex[v * strideFloats + static_cast<std::size_t>(jointIndexOffset + k)];
                if (!(joint >= 0 && joint < static_cast<float>(limit)) || std::floor(joint) != joint) {
                    throw Refused("a joint index of vertex " + std::to_string(v) + " is not a bone below " +
                                  std::to_string(limit));
                }
            }
        }
    }

    mesh->vertexSizeInFloat = static_cast<int>(strideFloats);
    mesh->attribCount = static_cast<int>(mesh->attribs.size());
    // Has to come before the indices are moved into the mesh on the next statement, which leaves
    // the local list without them. The stride is passed in bytes: 8 floats are 32.
    mesh->subMeshAABB.push_back(
        engine::Bundle3D::calculateAABB(mesh->vertex, static_cast<int>(strideFloats * 4), indices));
    mesh->subMeshIndices.push_back(std::move(indices));
    // The same id as the model's subMeshId, which is how the node's model refers to this sub-mesh.
    mesh->subMeshIds.emplace_back("1");
    mesh->numIndex = 1;

    auto node = std::make_unique<engine::NodeData>();
    node->id = nodeName;
    // The engine's lists hold plain pointers, so release gives the record up to the list. The
    // records are filled only at this point, after the last check that can refuse the pack.
    node->modelNodeDatas.push_back(model.release());
    records.nodes = std::make_unique<engine::NodeDatas>();
    records.nodes->nodes.push_back(node.release());
    records.meshes = std::make_unique<engine::MeshDatas>();
    records.meshes->meshDatas.push_back(mesh.release());
    records.materials = std::make_unique<engine::MaterialDatas>();
}

bool refuse(const std::string& file, const std::string& reason, VxMeshPackRecords& records)
{
    // Drops whatever was set before the failure, such as a note about surplus bones, so that the
    // caller sees only the reason. Returning false lets callers refuse and return in one
    // statement.
    records = VxMeshPackRecords();
    records.note = reason;
    log("[VxSprite3D] mesh pack refused: %s: %s", file.c_str(), reason.c_str());
    return false;
}

} // namespace

bool readMeshPackBytes(const std::string& file, const std::string& nodeName, const unsigned char* bytes,
                       std::size_t size, VxMeshPackRecords& records)
{
    // Clears what the caller's records held from an earlier read, so an old note cannot pass for
    // one about this pack.
    records = VxMeshPackRecords();
    if (bytes == nullptr || size == 0) {
        return refuse(file, "the file cannot be read or is empty", records);
    }
    if (bytes[0] == 0xc0) { // nil
        return refuse(file, "the pack is not a map", records);
    }
    try {
        VxPackRecordReader reader(reinterpret_cast<const char*>(bytes), size);
        if (!reader.next()) {
            return refuse(file, "the pack is not a map", records);
        }
        build(reader.record(), nodeName, records);
    } catch (const Refused& refused) {
        // A refusal keeps its own wording, while other exceptions, such as those of decoding, are
        // reported as damaged data by the handler below.
        return refuse(file, refused.what(), records);
    } catch (const std::exception& damaged) {
        return refuse(file, std::string("damaged data (") + damaged.what() + ")", records);
    }
    return true;
}

bool readMeshPack(const VxBaseModelMesh& mesh, VxMeshPackRecords& records)
{
    const std::string file = mesh.filePath();
    const engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(file);
    // The vertices and indices are copied while building, so the records stay valid after the
    // file's data goes at the end of this function.
    const bool read = readMeshPackBytes(file, mesh.name(), data.getBytes(), data.getSize(), records);
    // A pack refused whole was told by the reader, naming the file (which
    // holds the mesh's id).
    if (read && !records.note.empty()) {
        VxDataRepair::report("VxSprite3D", mesh, file, "holds " + records.note);
    }
    return read;
}

bool isMeshPack(const VxBaseModelMesh& mesh)
{
    return mesh.extension() == "pack_mesh";
}

std::vector<engine::Vec3> meshTriangleVertices(const std::shared_ptr<VxBaseModelMesh>& mesh)
{
    if (!mesh) {
        return {};
    }
    const std::string file = mesh->filePath();
    const engine::MeshDatas* meshes = nullptr;
    // Declared outside the branches because meshes may point into it until the loop below is done.
    VxMeshPackRecords records;
    const engine::Sprite3DData* cached = engine::Sprite3DCache::getInstance()->getSpriteData(file);
    if (cached != nullptr && cached->meshDatas != nullptr) {
        meshes = cached->meshDatas;
    } else if (!isMeshPack(*mesh)) {
        return engine::Bundle3D::getTrianglesList(file);
    } else if (readMeshPack(*mesh, records)) {
        meshes = records.meshes.get();
    } else {
        return {};
    }
    // Millions of points take seconds, which a stop request or the window's
    // close does not wait for: none are given then.
    constexpr std::size_t kPointsBetweenStopChecks = 65536;
    std::vector<engine::Vec3> vertices;
    for (const engine::MeshData* data : meshes->meshDatas) {
        // The size is in bytes and the vertex list in floats: 32 bytes make a stride of 8.
        const std::size_t stride = static_cast<std::size_t>(data->getPerVertexSize() / 4);
        for (const std::vector<unsigned short>& indices : data->subMeshIndices) {
            for (std::size_t i = 0; i < indices.size(); ++i) {
                // Also asked at the first index of each sub-mesh, as i is 0 there. A stop discards
                // the points gathered so far, so callers do not get a partial list.
                if (i % kPointsBetweenStopChecks == 0 && engine::Application::endRequested()) {
                    return {};
                }
                const std::size_t at = indices[i] * stride;
                // Cached records did not necessarily pass the checks in build, so an index without
                // a whole position is skipped. With a stride of 8, index 5 reads floats 40 to 42.
                if (stride >= 3 && at + 3 <= data->vertex.size()) {
                    vertices.emplace_back(data->vertex[at], data->vertex[at + 1], data->vertex[at + 2]);
                }
            }
        }
    }
    return vertices;
}
