#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

#include <cstddef>

namespace engine {

class Image;

// A two-dimensional OpenGL texture. The OpenGL context must be current when a
// texture is made, changed or released. New textures filter linearly and
// clamp to the edge.
class Texture2D : public Ref {
public:
    // Layouts of raw pixel data, 8 bits a channel, rows from the top.
    enum class PixelFormat {
        RGBA8888,
        RGB888,
    };

    // OpenGL enumerants: GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE …
    struct TexParams {
        unsigned int minFilter;
        unsigned int magFilter;
        unsigned int wrapS;
        unsigned int wrapT;
    };

    Texture2D() = default;
    ~Texture2D() override;

    // The picture's pixels; premultiplied when the picture is.
    bool initWithImage(Image* image);
    // Raw pixels: `dataLen` must hold pixelsWide × pixelsHigh pixels of the
    // format. The content size is the size the texture shows as (a 1 × 1
    // colour texture may stand for a whole rectangle). Raw data is taken as
    // not premultiplied.
    bool initWithData(const void* data, std::size_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);

    void setTexParameters(const TexParams& params);
    // Linear filtering (linear between mipmap levels when there are mipmaps).
    void setAntiAliasTexParameters();
    // Nearest-pixel filtering.
    void setAliasTexParameters();
    void generateMipmap();
    bool hasMipmaps() const { return _hasMipmaps; }

    // The OpenGL texture name (0 before a successful init).
    unsigned int getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    const Size& getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const { return _contentSize; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    // Marks the pixels as premultiplied by alpha or not (a texture drawn into
    // by the renderer holds premultiplied colours).
    void setPremultipliedAlpha(bool premultiplied) { _hasPremultipliedAlpha = premultiplied; }

private:
    void releaseName();

    unsigned int _name = 0;
    void* _context = nullptr; // the OpenGL context the name belongs to
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    PixelFormat _pixelFormat = PixelFormat::RGBA8888;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
};

} // namespace engine
