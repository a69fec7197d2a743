#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// An owned block of bytes (a file's contents, a decoded buffer). Empty means "null": no data.
class Data {
public:
    Data() = default;
    Data(const unsigned char* bytes, std::size_t size) { copy(bytes, size); }
    explicit Data(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}

    // Replaces the contents with a copy of the bytes.
    void copy(const unsigned char* bytes, std::size_t size);
    // Replaces the contents with the buffer, without copying.
    void fastSet(std::vector<unsigned char>&& bytes) { _bytes = std::move(bytes); }
    // Hands the buffer over, leaving this object empty.
    std::vector<unsigned char> takeBuffer();
    void clear();

    unsigned char* getBytes() { return _bytes.empty() ? nullptr : _bytes.data(); }
    const unsigned char* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    std::size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }

    bool operator==(const Data& other) const { return _bytes == other._bytes; }
    bool operator!=(const Data& other) const { return _bytes != other._bytes; }

    static const Data Null;

private:
    std::vector<unsigned char> _bytes;
};

} // namespace engine
