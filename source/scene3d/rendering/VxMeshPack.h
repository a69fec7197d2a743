#pragma once

#include "engine/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

class VxBaseModelMesh;

namespace engine {
struct MaterialDatas;
struct MeshDatas;
struct NodeDatas;
} // namespace engine

// The engine records a mesh pack becomes: one node (named after the mesh
// model) drawing sub-mesh "1" of one mesh, with the pack's bones, and no
// materials.
struct VxMeshPackRecords {
    VxMeshPackRecords();
    ~VxMeshPackRecords();
    VxMeshPackRecords(VxMeshPackRecords&&) noexcept;
    VxMeshPackRecords& operator=(VxMeshPackRecords&&) noexcept;

    std::unique_ptr<engine::NodeDatas> nodes;
    std::unique_ptr<engine::MeshDatas> meshes;
    std::unique_ptr<engine::MaterialDatas> materials;
    // What was left out of a pack that was read (bones beyond those a skin
    // moves), or why a pack was refused; empty when neither.
    std::string note;
};

// Reads the player's own mesh file format ("pack_mesh"): one MessagePack map
// of "buffers" (raw bytes), "attributes" (the vertex layout and which buffer
// holds the vertices and which the 16-bit triangle indices) and, for a
// skinned mesh, "bones" (names and inverse bind poses). False for a file
// that cannot be read or is not a sound pack, with one log line
// "[VxSprite3D] mesh pack refused: <file>: <reason>"; the records are then
// left empty. Every size the file claims is checked against its bytes before
// anything is made of it.
bool readMeshPack(const VxBaseModelMesh& mesh, VxMeshPackRecords& records);

// The same from bytes already read; `file` only names the pack in the log.
bool readMeshPackBytes(const std::string& file, const std::string& nodeName, const unsigned char* bytes,
                       std::size_t size, VxMeshPackRecords& records);

// The positions of the mesh's vertices of every index, in index order (three
// per triangle): from the sprite cache's entry of the mesh file when there is
// one, else from the pack; empty for a file that cannot be read and for
// other formats than "pack_mesh".
std::vector<engine::Vec3> meshTriangleVertices(const std::shared_ptr<VxBaseModelMesh>& mesh);

// Whether the mesh model's "Extension" names the player's own format: exactly "pack_mesh".
bool isMeshPack(const VxBaseModelMesh& mesh);
