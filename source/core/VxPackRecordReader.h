#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include <msgpack.hpp>

// Walks the records of one model file: MessagePack objects written back to
// back, up to the end of the bytes or the first nil object ("end" is logged
// there; what follows a nil is ignored). Each record lives in the reader's
// zone, released when the next one is read (its first block of memory is
// kept for the next record); its texts and binary payloads are not copied
// there but point into the bytes, which must outlive the reader.
//
// Every size a record claims (its containers' elements, its texts' bytes,
// at every level) is checked against the bytes that remain before the record
// is made, so a damaged file can neither make the reader allocate more than
// its bytes could hold nor nest deeper than kMaxDepth. Damaged data throws
// the MessagePack library's errors (parse errors, size overflows,
// "insufficient bytes"); a record of more than kMaxElements elements throws
// a std::length_error, and a stop asked for while a large record is walked a
// VxLoadingStopped.
class VxPackRecordReader {
public:
    // Well above the deepest record the models read: a skeleton's node tree
    // of 256 levels takes two nesting levels per node, and a skeleton a little
    // deeper than that is refused by the skeleton itself, costing only its
    // own record.
    static constexpr std::size_t kMaxDepth = 1024;
    // The most elements one record may hold at all its levels together: each
    // costs the library a few dozen bytes of memory, whatever its bytes.
    static constexpr std::uint64_t kMaxElements = 16u * 1024u * 1024u;

    // Reads from the offset on (the start of a record).
    VxPackRecordReader(const char* bytes, std::size_t size, std::size_t offset = 0)
        : m_bytes(bytes), m_size(bytes ? size : 0), m_offset(offset)
    {
    }

    // Where the record at the offset ends when it is plainly sound: not a
    // nil, every claim within the bytes, no byte the format does not use,
    // not nested too deep. 0 for any other record (the reader then says what
    // is wrong with it); never throws. With `elements`, also how many
    // elements the record holds at all its levels (each becomes one object
    // of kObjectBytes once read).
    static std::size_t plainRecordEnd(const char* bytes, std::size_t size, std::size_t offset,
                                      std::uint64_t* elements = nullptr);
    // The memory one element of a record takes once read.
    static constexpr std::size_t kObjectBytes = sizeof(msgpack::object);

    // The reference function of msgpack::unpack that leaves texts, binary
    // payloads and extensions where they lie in the bytes being read.
    static bool referToBytes(msgpack::type::object_type, std::size_t, void*) { return true; }

    // Reads the next object; false at the end of the bytes or at a nil.
    bool next();
    // What is asked, inside large records, whether the reading is to stop
    // (nothing by default).
    void setStopCheck(std::function<bool()> stopped) { m_stopped = std::move(stopped); }
    // The object last read.
    const msgpack::object& record() const { return m_record; }
    // Where the next object starts.
    std::size_t offset() const { return m_offset; }

private:
    const char* m_bytes;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_ended = false;
    std::function<bool()> m_stopped;
    msgpack::zone m_zone;
    msgpack::object m_record;
};
