/*
 * Turns the bytes of an icon file into one RGBA picture. initWithFile loads the file and hands it
 * to initWithData, which reads the directory, keeps the entries whose bytes lie inside the data,
 * sorts them best first and tries each with decodePng or decodeBitmap until one succeeds. Both
 * decoders set the width, height and pixels only once a picture is complete, so a failed attempt
 * leaves nothing behind for the next one.
 */
#include "engine/platform/IconImage.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Limit for each side in both decoders: one picture takes at most 1024 x 1024 x 4 bytes, 4 MB.
constexpr int kMaxSide = 1024;

// Joins two bytes, low byte first, whatever the byte order of the machine: 0x20 0x01 gives 0x0120,
// which is 288. The caller makes sure that both bytes exist.
uint16_t readU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One directory entry, its offset counted from the start of the file. Width, height and bit count
// are what the directory claims and serve for sorting alone; the decoders take theirs from the
// picture itself.
struct DirectoryEntry {
    int width;
    int height;
    int bitCount;
    uint32_t size;
    uint32_t offset;
};

} // namespace

bool IconImage::initWithFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _width = _height = 0;
        _pixels.clear();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return initWithData(bytes.data(), bytes.size());
}

bool IconImage::initWithData(const unsigned char* data, size_t size)
{
    _width = _height = 0;
    _pixels.clear();
    // Directory: reserved 0, type 1 (icon), entry count; then 16 bytes per entry.
    if (data == nullptr || size < 6 || readU16(data) != 0 || readU16(data + 2) != 1) {
        return false;
    }
    size_t count = readU16(data + 4);
    if (count == 0 || size < 6 + count * 16) {
        return false;
    }
    std::vector<DirectoryEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* e = data + 6 + i * 16;
        DirectoryEntry entry;
        // A side of 256 does not fit in one byte, so the format stores it as 0.
        entry.width = e[0] == 0 ? 256 : e[0];
        entry.height = e[1] == 0 ? 256 : e[1];
        entry.bitCount = readU16(e + 6);
        entry.size = readU32(e + 8);
        entry.offset = readU32(e + 12);
        // The offset is compared first so that size - entry.offset cannot wrap below zero. With
        // 1000 bytes, an entry at 900 of size 100 is kept and one of size 101 is dropped; a
        // dropped entry does not spoil the others.
        if (entry.offset < size && entry.size <= size - entry.offset && entry.size > 0) {
            entries.push_back(entry);
        }
    }
    // Largest picture first, then the deepest colour; the next one when a picture is unreadable.
    std::stable_sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        long areaA = static_cast<long>(a.width) * a.height;
        long areaB = static_cast<long>(b.width) * b.height;
        return areaA != areaB ? areaA > areaB : a.bitCount > b.bitCount;
    });
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const DirectoryEntry& entry : entries) {
        const unsigned char* picture = data + entry.offset;
        bool isPng = entry.size >= 8 && std::memcmp(picture, kPngSignature, 8) == 0;
        if (isPng ? decodePng(picture, entry.size) : decodeBitmap(picture, entry.size)) {
            return true;
        }
    }
    return false;
}

bool IconImage::decodePng(const unsigned char* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The header is read first, so an oversized picture is turned away before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide) {
        return false;
    }
    unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    stbi_image_free(rgba);
    return true;
}

bool IconImage::decodeBitmap(const unsigned char* data, size_t size)
{
    // Bitmap information header, then the palette, the colour rows and the
    // one-bit transparency rows, each row padded to 4 bytes, bottom row first.
    // The header's height counts both the colour and the mask rows.
    if (size < 40) {
        return false;
    }
    uint32_t headerSize = readU32(data);
    auto width = static_cast<int32_t>(readU32(data + 4));
    auto doubleHeight = static_cast<int32_t>(readU32(data + 8));
    int bitCount = readU16(data + 14);
    uint32_t compression = readU32(data + 16);
    uint32_t colorsUsed = readU32(data + 32);
    int height = doubleHeight / 2;
    if (headerSize < 40 || headerSize > size || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    bool bitFields = compression == 3 && bitCount == 32; // standard BGRA masks
    if (compression != 0 && !bitFields) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    // After a 40-byte header the three 4-byte colour masks follow separately and are skipped;
    // longer headers count them in their own size.
    size_t paletteOffset = headerSize + (bitFields && headerSize == 40 ? 12 : 0);
    size_t paletteCount = 0;
    if (bitCount <= 8) {
        // Zero colours used stands for the full palette, which is 16 entries at 4 bits.
        paletteCount = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        if (paletteCount > (1u << bitCount)) {
            return false;
        }
    }
    size_t colorOffset = paletteOffset + paletteCount * 4;
    // Bits are rounded up to whole 32-bit groups: 5 pixels at 24 bits are 120 bits, which make 4
    // groups or 16 bytes.
    size_t colorStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    size_t maskOffset = colorOffset + colorStride * height;
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // This one check covers the header, the palette and the colour rows, as they all end at or
    // before maskOffset.
    if (maskOffset > size) {
        return false;
    }
    // A 32-bit picture may come without its mask; the others need it.
    bool hasMask = maskOffset + maskStride * height <= size;
    if (!hasMask && bitCount != 32) {
        return false;
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const unsigned char* src = data + colorOffset + colorStride * (height - 1 - row);
        uint8_t* dst = pixels.data() + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x, dst += 4) {
            if (bitCount == 32 || bitCount == 24) {
                const unsigned char* p = src + x * (bitCount / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = bitCount == 32 ? p[3] : 255;
                anyAlpha = anyAlpha || (bitCount == 32 && p[3] != 0);
            } else {
                size_t bit = static_cast<size_t>(x) * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so the shift is 8 - 4 - 4 = 0 and the index is the low half of src[1].
                unsigned shift = 8 - bitCount - (bit % 8);
                size_t index = (src[bit / 8] >> shift) & ((1u << bitCount) - 1);
                // The palette may be shorter than the bit count allows, and an index past its end
                // would read colour rows as colours.
                if (index >= paletteCount) {
                    return false;
                }
                const unsigned char* color = data + paletteOffset + index * 4;
                dst[0] = color[2];
                dst[1] = color[1];
                dst[2] = color[0];
                dst[3] = 255;
            }
        }
    }
    // Pictures without alpha of their own (or whose alpha is all zero) take the mask: a set bit is transparent.
    if (!(bitCount == 32 && anyAlpha) && hasMask) {
        for (int row = 0; row < height; ++row) {
            const unsigned char* mask = data + maskOffset + maskStride * (height - 1 - row);
            uint8_t* dst = pixels.data() + static_cast<size_t>(row) * width * 4;
            for (int x = 0; x < width; ++x) {
                bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                dst[x * 4 + 3] = transparent ? 0 : 255;
            }
        }
    }
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    return true;
}

} // namespace engine
