/*
 * Makes pixel buffers and encodes them as PNG or JPEG bytes in memory. Two encoders hand the work
 * to stb_image_write, which passes its output to a callback. The two quicker PNG paths compress
 * with zlib themselves and share the code that wraps the packed rows in a PNG's signature and
 * chunks.
 */
#include "support/TestImages.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <random>

namespace testsupport {

namespace {

// Appends and does not assign, because the encoder may deliver its output in several pieces.
void appendTo(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

void appendBigEndian(std::string& out, uint32_t value)
{
    // The highest byte goes first, as PNG requires: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

// A PNG chunk: its length, type, data and the check of type and data.
void appendChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the check below also covers the type; an empty IEND
    // has length 0 but still a check.
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    appendBigEndian(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.data()),
                                                     static_cast<uInt>(typed.size()))));
}

// A PNG of 8 bits a channel, RGBA, of the rows (each after its filter
// byte) compressed as one zlib stream.
std::string pngOf(int width, int height, const std::string& packed)
{
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits a channel, RGBA, deflate, standard filters, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", "");
    return out;
}

} // namespace

std::string encodePngQuickly(int width, int height, const std::vector<uint8_t>& rgba)
{
    // Rows without a filter (a 0 before each), compressed as one zlib stream.
    const size_t rowSize = static_cast<size_t>(width) * 4;
    std::string rows;
    rows.reserve((rowSize + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows.push_back('\0');
        rows.append(reinterpret_cast<const char*>(rgba.data()) + rowSize * static_cast<size_t>(y), rowSize);
    }
    // compressBound gives the largest size the result can have; compress2 then sets packedSize to
    // the real one, and the resize cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_BEST_SPEED);
    packed.resize(packedSize);
    return pngOf(width, height, packed);
}

std::string encodeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Every row the same: no filter (a 0), then the colour across.
    std::string row(1, '\0');
    for (int x = 0; x < width; ++x) {
        row += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)};
    }
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::string packed;
    char out[65536];
    for (int y = 0; y < height; ++y) {
        // deflate moves next_in and uses up avail_in, so both are set again to feed the same row
        // once more.
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream; with 3 rows, y = 0 and 1 pass Z_NO_FLUSH and y =
        // 2 passes Z_FINISH.
        const int flush = y + 1 < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof(out);
            deflate(&stream, flush);
            // A completely filled buffer may mean more output is waiting, so the loop runs until
            // some of it stays free.
            packed.append(out, sizeof(out) - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngOf(width, height, packed);
}

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string out;
    // The last argument is the bytes from one row to the next, with no padding between rows.
    stbi_write_png_to_func(appendTo, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string out;
    stbi_write_jpg_to_func(appendTo, &out, width, height, 4, rgba.data(), 100);
    return out;
}

std::vector<uint8_t> solidPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {r, g, b, a});
    }
    return pixels;
}

std::vector<uint8_t> noisePixels(int width, int height, unsigned seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::mt19937 random(seed);
    for (uint8_t& byte : pixels) {
        // Keeps the low 8 bits of each draw, alpha included. The standard fixes the sequence of
        // mt19937, so a seed gives the same picture on every platform.
        byte = static_cast<uint8_t>(random());
    }
    return pixels;
}

} // namespace testsupport
