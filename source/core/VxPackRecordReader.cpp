#include "core/VxPackRecordReader.h"

#include "core/VxLoadingStopped.h"
#include "core/VxLog.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The elements still to walk in each open container, innermost last: the
// first levels on the stack, deeper ones on the heap (most records nest a
// few levels only; this runs for every record).
class PendingElements {
public:
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    std::uint64_t& back() { return m_size <= kInline ? m_inline[m_size - 1] : m_deeper[m_size - kInline - 1]; }
    void pop_back()
    {
        if (m_size > kInline) {
            m_deeper.pop_back();
        }
        --m_size;
    }
    void push_back(std::uint64_t elements)
    {
        if (m_size < kInline) {
            m_inline[m_size] = elements;
        } else {
            m_deeper.push_back(elements);
        }
        ++m_size;
    }

private:
    static constexpr std::size_t kInline = 32;
    std::uint64_t m_inline[kInline];
    std::vector<std::uint64_t> m_deeper;
    std::size_t m_size = 0;
};

std::uint64_t bigEndian(const char* bytes, int length)
{
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

// How many elements of one record are walked between two looks at the stop
// flag.
constexpr std::uint64_t kElementsBetweenStopChecks = 1u << 20;

// Where an object that holds a byte the format does not use ends: unknown.
constexpr std::size_t kUnknownEnd = static_cast<std::size_t>(-1);

// Walks the one MessagePack object at the offset without making it, and
// throws the library's error when the bytes cannot hold what it claims (its
// containers' elements, its texts' bytes) or it nests deeper than the limit.
// The library allocates every container whole before it reads its elements:
// unchecked, claims nested in a few bytes would add up to gigabytes. A byte
// the format does not use is left for the library to report (kUnknownEnd);
// otherwise the object's end is returned.
std::size_t checkClaims(const char* bytes, std::size_t size, std::size_t offset, std::size_t maxDepth,
                        const std::function<bool()>* stopped = nullptr, std::uint64_t* elementCount = nullptr)
{
    // The elements still to walk in the innermost open container (at first
    // the object itself), and in each one around it, innermost last.
    std::uint64_t left = 1;
    PendingElements outer;
    std::size_t at = offset;
    std::uint64_t claimed = 0;
    std::uint64_t walked = 0;
    for (;;) {
        if (stopped != nullptr && ++walked % kElementsBetweenStopChecks == 0 && (*stopped)()) {
            throw VxLoadingStopped();
        }
        if (left == 0) {
            if (outer.empty()) {
                break;
            }
            left = outer.back();
            outer.pop_back();
            continue;
        }
        --left;
        if (at >= size) {
            throw msgpack::insufficient_bytes("insufficient bytes");
        }
        const std::uint8_t type = static_cast<std::uint8_t>(bytes[at]);
        std::uint64_t head = 1;     // the type byte and any length or value bytes
        std::uint64_t payload = 0;  // bytes of text, binary or extension data
        std::uint64_t elements = 0; // objects inside
        int lengthBytes = 0;
        if (type <= 0x7f || type >= 0xe0 || type == 0xc0 || type == 0xc2 || type == 0xc3) {
        } else if (type <= 0x8f) {
            elements = 2u * (type & 0x0fu);
        } else if (type <= 0x9f) {
            elements = type & 0x0fu;
        } else if (type <= 0xbf) {
            payload = type & 0x1fu;
        } else {
            switch (type) {
            case 0xc4:
            case 0xd9:
                lengthBytes = 1;
                break;
            case 0xc5:
            case 0xda:
                lengthBytes = 2;
                break;
            case 0xc6:
            case 0xdb:
                lengthBytes = 4;
                break;
            case 0xc7:
                lengthBytes = 1;
                head = 2;
                break;
            case 0xc8:
                lengthBytes = 2;
                head = 2;
                break;
            case 0xc9:
                lengthBytes = 4;
                head = 2;
                break;
            case 0xca:
            case 0xd2:
                head = 5;
                break;
            case 0xcb:
            case 0xd3:
                head = 9;
                break;
            case 0xcc:
            case 0xd0:
                head = 2;
                break;
            case 0xcd:
            case 0xd1:
                head = 3;
                break;
            case 0xce:
                head = 5;
                break;
            case 0xcf:
                head = 9;
                break;
            case 0xd4:
                head = 3;
                break;
            case 0xd5:
                head = 4;
                break;
            case 0xd6:
                head = 6;
                break;
            case 0xd7:
                head = 10;
                break;
            case 0xd8:
                head = 18;
                break;
            case 0xdc:
            case 0xde:
                lengthBytes = 2;
                break;
            case 0xdd:
            case 0xdf:
                lengthBytes = 4;
                break;
            default:
                return kUnknownEnd; // 0xc1: the library's parse error
            }
            if (lengthBytes != 0) {
                if (size - at < 1u + static_cast<std::uint64_t>(lengthBytes)) {
                    throw msgpack::insufficient_bytes("insufficient bytes");
                }
                const std::uint64_t length = bigEndian(bytes + at + 1, lengthBytes);
                head += static_cast<std::uint64_t>(lengthBytes);
                if (type == 0xdc || type == 0xdd) {
                    elements = length;
                } else if (type == 0xde || type == 0xdf) {
                    elements = 2 * length;
                } else {
                    payload = length;
                }
            }
        }
        const std::uint64_t remaining = size - at;
        // Every element takes one byte at least.
        if (head > remaining || payload > remaining - head || elements > remaining - head - payload) {
            throw msgpack::insufficient_bytes("insufficient bytes");
        }
        at += static_cast<std::size_t>(head + payload);
        if (elements != 0) {
            claimed += elements;
            if (claimed > VxPackRecordReader::kMaxElements) {
                throw std::length_error("a record holds more than " + std::to_string(VxPackRecordReader::kMaxElements) +
                                        " elements");
            }
            // The containers open so far: this one's and those around it.
            if (outer.size() + 1 >= maxDepth) {
                throw msgpack::depth_size_overflow("depth size overflow");
            }
            outer.push_back(left);
            left = elements;
        }
    }
    if (elementCount != nullptr) {
        *elementCount = claimed;
    }
    return at;
}

} // namespace

std::size_t VxPackRecordReader::plainRecordEnd(const char* bytes, std::size_t size, std::size_t offset,
                                               std::uint64_t* elements)
{
    if (!bytes || offset >= size || static_cast<std::uint8_t>(bytes[offset]) == 0xc0) {
        return 0;
    }
    try {
        const std::size_t end = checkClaims(bytes, size, offset, kMaxDepth, nullptr, elements);
        return end == kUnknownEnd ? 0 : end;
    } catch (const std::exception&) {
        return 0;
    }
}

bool VxPackRecordReader::next()
{
    if (m_ended || m_offset >= m_size) {
        return false;
    }
    // Release the previous record before the next one is made.
    m_record = msgpack::object();
    m_zone.clear();
    checkClaims(m_bytes, m_size, m_offset, kMaxDepth, m_stopped ? &m_stopped : nullptr);
    const std::size_t remaining = m_size - m_offset;
    const msgpack::unpack_limit limit(remaining, remaining, remaining, remaining, remaining, kMaxDepth);
    m_record = msgpack::unpack(m_zone, m_bytes, m_size, m_offset, &referToBytes, nullptr, limit);
    if (m_record.type == msgpack::type::NIL) {
        log("end");
        m_ended = true;
        return false;
    }
    return true;
}
