/*
 * Copies, hands over and frees an owned byte buffer, an empty vector standing for no data.
 */
#include "engine/base/Data.h"

#include <utility>

namespace engine {

const Data Data::Null;

void Data::copy(const unsigned char* bytes, std::size_t size)
{
    if (!bytes || size == 0) {
        _bytes.clear();
        return;
    }
    _bytes.assign(bytes, bytes + size);
}

std::vector<unsigned char> Data::takeBuffer()
{
    std::vector<unsigned char> out;
    out.swap(_bytes);
    return out;
}

void Data::clear()
{
    _bytes.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    _bytes.shrink_to_fit();
}

} // namespace engine
