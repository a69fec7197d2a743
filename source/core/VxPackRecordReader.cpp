#include "core/VxPackRecordReader.h"

#include "core/VxLog.h"

bool VxPackRecordReader::next()
{
    if (m_ended || m_offset >= m_size) {
        return false;
    }
    // Drop the previous record's zone before the next one is made.
    m_handle = msgpack::object_handle();
    const std::size_t remaining = m_size - m_offset;
    const msgpack::unpack_limit limit(remaining, remaining, remaining, remaining, remaining, kMaxDepth);
    m_handle = msgpack::unpack(m_bytes, m_size, m_offset, nullptr, nullptr, limit);
    if (m_handle.get().type == msgpack::type::NIL) {
        log("end");
        m_ended = true;
        return false;
    }
    return true;
}
