/*
 * Turns the tables of a MeshPack into MessagePack bytes and builds ready-made packs for tests. The
 * geometry helpers produce raw vertex and index bytes, litPack joins them with the attribute table
 * that describes their layout, and meshPackBytes serialises the result. Callers can change a
 * returned pack's switches before serialising it, which is how one shape yields many encodings.
 */
#include "support/MeshPackWriter.h"

#include <msgpack.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

// Serialises one pack, once: write() appends to a buffer that is not cleared. It keeps a reference
// to the pack, which must outlive it.
class Writer {
public:
    Writer(const MeshPack& pack) : m_pack(pack), m_packer(m_buffer) {}

    void text(const std::string& value)
    {
        // Keys go through here as well as values, so the switch changes both alike.
        if (m_pack.binTexts) {
            m_packer.pack_bin(static_cast<uint32_t>(value.size()));
            m_packer.pack_bin_body(value.data(), static_cast<uint32_t>(value.size()));
        } else {
            m_packer.pack(value);
        }
    }

    void number(double value)
    {
        if (m_pack.floatNumbers) {
            m_packer.pack_double(value);
        } else {
            // The cast drops a fraction, so callers pass whole numbers. The packer picks the
            // shortest integer form: 3 takes one byte here, but nine as a double.
            m_packer.pack(static_cast<int64_t>(value));
        }
    }

    std::string write()
    {
        const auto kept = [this](const char* key) {
            return std::find(m_pack.leftOut.begin(), m_pack.leftOut.end(), key) == m_pack.leftOut.end();
        };
        const bool buffers = kept("buffers");
        const bool attributes = kept("attributes");
        // The flags add up as 0 or 1 and must match the sections written below. With "buffers"
        // left out and no bones the map has 0 + 1 + 0 = 1 entry.
        m_packer.pack_map(static_cast<uint32_t>(buffers + attributes + m_pack.hasBones));
        if (buffers) {
            text("buffers");
            m_packer.pack_array(static_cast<uint32_t>(m_pack.buffers.size()));
            for (const std::string& bytes : m_pack.buffers) {
                m_packer.pack_map(1);
                text("data");
                // Buffer contents are binary whatever binTexts says; that switch covers the keys
                // and texts.
                m_packer.pack_bin(static_cast<uint32_t>(bytes.size()));
                m_packer.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
            }
        }
        if (attributes) {
            text("attributes");
            m_packer.pack_array(static_cast<uint32_t>(m_pack.attributes.size()));
            for (const MeshPackAttribute& a : m_pack.attributes) {
                // A vertex attribute has four keys; an index buffer has just type and buffer, so
                // its name and vertexSize are not written.
                m_packer.pack_map(a.type == 0 ? 4 : 2);
                text("type");
                number(a.type);
                text("buffer");
                number(a.buffer);
                if (a.type == 0) {
                    text("name");
                    text(a.name);
                    text("vertexSize");
                    number(a.vertexSize);
                }
            }
        }
        if (m_pack.hasBones) {
            text("bones");
            m_packer.pack_array(static_cast<uint32_t>(m_pack.bones.size()));
            for (const MeshPackBone& bone : m_pack.bones) {
                m_packer.pack_map(2);
                text("id");
                text(bone.id);
                text("transform");
                m_packer.pack_array(static_cast<uint32_t>(bone.transform.size()));
                for (double v : bone.transform) {
                    // Whole numbers as the switch says, the others as floats.
                    if (v == static_cast<double>(static_cast<int64_t>(v))) {
                        number(v);
                    } else {
                        // Fractions are narrowed to 32 bits and ignore floatNumbers: 0.5 is a
                        // float in both modes, while 1.0 follows the switch.
                        m_packer.pack_float(static_cast<float>(v));
                    }
                }
            }
        }
        // The explicit size keeps zero bytes inside the pack. The trailing bytes follow the
        // finished map and are not counted in it.
        return std::string(m_buffer.data(), m_buffer.size()) + m_pack.trailing;
    }

private:
    const MeshPack& m_pack;
    // Must stay declared before the packer, which is constructed with a reference to it.
    msgpack::sbuffer m_buffer;
    msgpack::packer<msgpack::sbuffer> m_packer;
};

} // namespace

std::string meshPackBytes(const MeshPack& pack)
{
    return Writer(pack).write();
}

std::string floatBytes(const std::vector<float>& values)
{
    std::string bytes;
    for (float v : values) {
        uint32_t bits;
        // Copying the bits and shifting them out gives the same order on every host: 1.0f is
        // 0x3f800000 and becomes 00 00 80 3f.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
        }
    }
    return bytes;
}

std::string indexBytes(const std::vector<unsigned>& values)
{
    std::string bytes;
    for (unsigned v : values) {
        // Just the low 16 bits are written, so an index must not exceed 65535. 258 becomes 02 01.
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    return bytes;
}

MeshPack litPack(const std::vector<float>& vertices, const std::vector<unsigned>& indices)
{
    MeshPack pack;
    pack.buffers = {floatBytes(vertices), indexBytes(indices)};
    // The sizes 3 + 3 + 2 make the eight floats of a vertex, in the order they lie in buffer 0.
    // The last entry marks buffer 1 as the indices.
    pack.attributes = {
        {0, 0, "vertexPosition", 3}, {0, 0, "vertexNormal", 3}, {0, 0, "vertexTexCoord", 2}, {1, 1, "", 0}};
    return pack;
}

MeshPack quadPack()
{
    // One vertex per row. Both triangles share the diagonal from corner 0 to corner 2 and run
    // counter-clockwise seen from +z.
    return litPack({-1, -1, 0, 0, 0, 1, 0, 1, //
                    1,  -1, 0, 0, 0, 1, 1, 1, //
                    1,  1,  0, 0, 0, 1, 1, 0, //
                    -1, 1,  0, 0, 0, 1, 0, 0},
                   {0, 1, 2, 0, 2, 3});
}

MeshPack cubePack(float side)
{
    // Per face its normal and two edge directions whose cross product is the
    // normal, so that the corners run counter-clockwise seen from outside.
    const float faces[6][9] = {
        {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0},
        {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},  {0, -1, 0, 1, 0, 0, 0, 0, 1},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float half = side / 2;
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    for (const auto& face : faces) {
        // Eight floats make a vertex, so this is the number of vertices already stored: the third
        // face starts at 64 / 8 = 8.
        const unsigned first = static_cast<unsigned>(vertices.size() / 8);
        for (const auto& corner : corners) {
            for (int axis = 0; axis < 3; ++axis) {
                // The normal moves the corner out to the face and the edges move it sideways. With
                // side 2, the first corner of the first face is (-1, -1, 1).
                vertices.push_back(half * (face[axis] + corner[0] * face[3 + axis] + corner[1] * face[6 + axis]));
            }
            // Maps corner signs from -1..1 to 0..1 and flips v: corner (-1, -1) gets (0, 1) and
            // (1, 1) gets (1, 0).
            vertices.insert(vertices.end(), {face[0], face[1], face[2], (corner[0] + 1) / 2, (1 - corner[1]) / 2});
        }
        for (unsigned index : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + index);
        }
    }
    return litPack(vertices, indices);
}

} // namespace testsupport
