#include "engine/platform/Image.h"

#include "engine/platform/FileUtils.h"

#include <stb_image.h>

#include <climits>
#include <string>

namespace engine {

bool Image::initWithImageFile(const std::string& path)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return refuse(Refusal::UNREADABLE);
    }
    // The header alone tells a picture too large to draw, before the whole
    // file is read.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(fullPath.c_str(), &width, &height, &channels) && (width > MAX_SIDE || height > MAX_SIDE)) {
        _refusedWidth = width;
        _refusedHeight = height;
        return refuse(Refusal::TOO_LARGE);
    }
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.getSize() == 0) {
        return refuse(Refusal::UNREADABLE);
    }
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        return false;
    }
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return refuse(Refusal::NO_PICTURE);
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) || width <= 0 || height <= 0) {
        return refuse(Refusal::NO_PICTURE);
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        _refusedWidth = width;
        _refusedHeight = height;
        return refuse(Refusal::TOO_LARGE);
    }
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return refuse(Refusal::NO_PICTURE);
    }
    const std::size_t byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    _data.assign(pixels, pixels + byteCount);
    stbi_image_free(pixels);
    _width = width;
    _height = height;
    _hasAlpha = channels == 2 || channels == 4;
    _filePath.clear();
    _refusal = Refusal::NONE;
    if (_hasAlpha) {
        premultiplyAlpha();
    }
    return true;
}

std::string Image::describeRefusal() const
{
    switch (_refusal) {
    case Refusal::NONE:
        return "is a picture";
    case Refusal::UNREADABLE:
        return "is empty or cannot be read";
    case Refusal::NO_PICTURE:
        return "is no picture";
    case Refusal::TOO_LARGE:
        break;
    }
    const std::string largest = std::to_string(MAX_SIDE);
    return "is a picture of " + std::to_string(_refusedWidth) + " x " + std::to_string(_refusedHeight) +
           " pixels, larger than the " + largest + " x " + largest + " the player draws: not decoded";
}

bool Image::refuse(Refusal refusal)
{
    _refusal = refusal;
    return false;
}

bool Image::initWithRawData(const unsigned char* data, std::size_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti)
{
    if (data == nullptr || bitsPerComponent != 8 || width <= 0 || height <= 0 || width > MAX_SIDE ||
        height > MAX_SIDE) {
        return false;
    }
    const std::size_t byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (dataLen < byteCount) {
        return false;
    }
    _data.assign(data, data + byteCount);
    _width = width;
    _height = height;
    _hasAlpha = true;
    _filePath.clear();
    if (!preMulti) {
        premultiplyAlpha();
    }
    return true;
}

void Image::premultiplyAlpha()
{
    for (std::size_t i = 0; i + 3 < _data.size(); i += 4) {
        const unsigned alpha = _data[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            _data[i + c] = static_cast<unsigned char>((_data[i + c] * alpha + 127) / 255);
        }
    }
}

} // namespace engine
