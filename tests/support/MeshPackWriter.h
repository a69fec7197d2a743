#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A mesh pack ("pack_mesh") described by small tables, written the way the
// game-making tool writes one, with switches for the forms a reader must
// also accept and for the faults it must refuse.
struct MeshPackAttribute {
    int type = 0; // 0 vertex attribute, 1 index buffer
    int buffer = 0;
    std::string name;
    int vertexSize = 0;
};

struct MeshPackBone {
    std::string id;
    std::vector<double> transform; // the inverse bind pose, column by column
};

struct MeshPack {
    std::vector<std::string> buffers; // raw bytes of each buffer
    std::vector<MeshPackAttribute> attributes;
    bool hasBones = false;
    std::vector<MeshPackBone> bones;
    bool binTexts = false;            // keys and texts as bin values instead of str
    bool floatNumbers = false;        // whole numbers as floats instead of integers
    std::string trailing;             // bytes after the map
    std::vector<std::string> leftOut; // top-level keys not written
};

// The pack's bytes.
std::string meshPackBytes(const MeshPack& pack);
// Little-endian 32-bit floats.
std::string floatBytes(const std::vector<float>& values);
// Little-endian 16-bit indices.
std::string indexBytes(const std::vector<unsigned>& values);

// A pack of position (3), normal (3) and texture coordinate (2) attributes, vertices in buffer 0
// (eight floats each), indices in buffer 1.
MeshPack litPack(const std::vector<float>& vertices, const std::vector<unsigned>& indices);
// The square (−1, −1, 0) … (1, 1, 0) facing +z, texture v = 0 at the top, as a lit pack.
MeshPack quadPack();
// The cube of that side around the origin, each face of its own four vertices with the face's normal, as a lit
// pack.
MeshPack cubePack(float side);

} // namespace testsupport
