/*
 * Turns an AnimationPack description into MessagePack bytes. animationPackBytes makes a Writer for
 * each pack, whose write method goes from the outer map through the nodes to their frames, with
 * text choosing the form of every key and name. A map or array states its count before its
 * contents, so each count must follow the same conditions as the entries written after it.
 */
#include "support/AnimationPackWriter.h"

#include <msgpack.hpp>

#include <cstdint>

namespace testsupport {

namespace {

// Serves for one pack only: the buffer is not emptied, so a second write would return the first
// pack's bytes as well.
class Writer {
public:
    explicit Writer(bool binTexts) : m_binTexts(binTexts), m_packer(m_buffer) {}

    void text(const std::string& value)
    {
        if (m_binTexts) {
            m_packer.pack_bin(static_cast<uint32_t>(value.size()));
            m_packer.pack_bin_body(value.data(), static_cast<uint32_t>(value.size()));
        } else {
            m_packer.pack(value);
        }
    }

    void numbers(const char* key, const std::vector<double>& values)
    {
        text(key);
        m_packer.pack_array(static_cast<uint32_t>(values.size()));
        for (double v : values) {
            m_packer.pack_double(v);
        }
    }

    void frame(const AnimationPackFrame& f)
    {
        // Each negated empty() adds 0 or 1 to the "time" entry that is always there: a frame with
        // position and scale gives 1 + 1 + 0 + 1 = 3.
        m_packer.pack_map(static_cast<uint32_t>(1 + !f.position.empty() + !f.rotation.empty() + !f.scale.empty()));
        text("time");
        if (f.wholeTime) {
            // The cast drops any fraction, so 1.5 would be written as 1.
            m_packer.pack(static_cast<int64_t>(f.time));
        } else {
            m_packer.pack_double(f.time);
        }
        if (!f.position.empty()) {
            numbers("position", f.position);
        }
        if (!f.rotation.empty()) {
            numbers("rotation", f.rotation);
        }
        if (!f.scale.empty()) {
            numbers("scale", f.scale);
        }
    }

    std::string write(const AnimationPack& pack)
    {
        m_packer.pack_map(pack.noNodes ? 0 : 1);
        if (!pack.noNodes) {
            text("nodes");
            m_packer.pack_array(static_cast<uint32_t>(pack.nodes.size()));
            for (const AnimationPackNode& node : pack.nodes) {
                // A node with both switches set becomes an empty map. An empty frame list without
                // noFrames still writes its key, followed by an array of length 0.
                m_packer.pack_map(static_cast<uint32_t>(!node.noName + !node.noFrames));
                if (!node.noName) {
                    text("name");
                    text(node.name);
                }
                if (!node.noFrames) {
                    text("frames");
                    m_packer.pack_array(static_cast<uint32_t>(node.frames.size()));
                    for (const AnimationPackFrame& f : node.frames) {
                        frame(f);
                    }
                }
            }
        }
        return std::string(m_buffer.data(), m_buffer.size());
    }

private:
    bool m_binTexts;
    // Must stay declared before the packer, which is constructed from it and writes into it.
    msgpack::sbuffer m_buffer;
    msgpack::packer<msgpack::sbuffer> m_packer;
};

} // namespace

std::string animationPackBytes(const AnimationPack& pack)
{
    return Writer(pack.binTexts).write(pack);
}

} // namespace testsupport
