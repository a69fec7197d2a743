#include "support/TestImages.h"

#include <stb_image_write.h>

namespace testsupport {

namespace {

void appendTo(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba)
{
    std::string out;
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

} // namespace testsupport
