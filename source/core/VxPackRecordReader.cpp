#include "core/VxPackRecordReader.h"

#include "core/VxLog.h"

bool VxPackRecordReader::next()
{
    if (m_ended || m_offset >= m_size) {
        return false;
    }
    // Release the previous record before the next one is made.
    m_record = msgpack::object();
    m_zone.clear();
    const std::size_t remaining = m_size - m_offset;
    const msgpack::unpack_limit limit(remaining, remaining, remaining, remaining, remaining, kMaxDepth);
    m_record = msgpack::unpack(m_zone, m_bytes, m_size, m_offset, nullptr, nullptr, limit);
    if (m_record.type == msgpack::type::NIL) {
        log("end");
        m_ended = true;
        return false;
    }
    return true;
}
