#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The largest picture of a Windows icon (.ico) file, decoded to RGBA bytes
// (straight alpha, rows from the top). Reads the icon directory itself and
// decodes both kinds of entry: PNG-compressed pictures and device-independent
// bitmaps of 1, 4, 8, 24 or 32 bits per pixel (32 bits with their own alpha,
// the others with the transparency mask). Anything unreadable gives no picture.
class IconImage {
public:
    // False, leaving the picture empty, when the bytes hold no readable picture.
    bool initWithData(const unsigned char* data, size_t size);
    // Reads the whole file; false when it is missing or unreadable.
    bool initWithFile(const std::string& path);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // width × height × 4 bytes: red, green, blue, alpha.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }

private:
    bool decodePng(const unsigned char* data, size_t size);
    bool decodeBitmap(const unsigned char* data, size_t size);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
