/*
 * Uploads pixels into an OpenGL texture and changes its filtering, wrapping and mipmaps
 * afterwards. A picture goes through initWithImage into initWithData, which replaces the old
 * texture and resets the recorded state. The functions that bind the texture leave unit 0 active
 * with no 2D texture bound, so drawing code must bind its own again.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/platform/Image.h"

#include <GL/glew.h>
#include <SDL2/SDL_video.h>

#include <initializer_list>
#include <utility>

namespace engine {

namespace {

std::size_t bytesPerPixel(Texture2D::PixelFormat format)
{
    return format == Texture2D::PixelFormat::RGB888 ? 3 : 4;
}

// Sets parameters of the texture `name` (nothing for 0).
void setParameters(GLuint name, std::initializer_list<std::pair<GLenum, GLenum>> values)
{
    if (name == 0) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    for (const auto& [parameter, value] : values) {
        glTexParameteri(GL_TEXTURE_2D, parameter, static_cast<GLint>(value));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

Texture2D::~Texture2D()
{
    releaseName();
}

void Texture2D::releaseName()
{
    // A texture of a context that is gone went with it; its name may now
    // belong to another context's texture.
    if (_name != 0 && SDL_GL_GetCurrentContext() == _context) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    // Cleared even when nothing was deleted, so a second call does nothing and the setters skip
    // this texture.
    _name = 0;
    _context = nullptr;
}

bool Texture2D::initWithImage(Image* image)
{
    if (image == nullptr || image->getData() == nullptr) {
        return false;
    }
    const Size size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    if (!initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                      image->getHeight(), size)) {
        return false;
    }
    // Must follow initWithData, which resets the flag to false.
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return true;
}

bool Texture2D::initWithData(const void* data, std::size_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize)
{
    // Multiplied as size_t so that large sizes don't overflow int. A 2 × 2 RGB888 texture needs 2
    // × 2 × 3 = 12 bytes; a longer buffer is accepted and the rest ignored.
    if (data == nullptr || pixelsWide <= 0 || pixelsHigh <= 0 ||
        dataLen < static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * bytesPerPixel(format)) {
        return false;
    }
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (context == nullptr) {
        return false;
    }
    // Only now is the old texture given up: bad arguments or a missing context return earlier and
    // leave it usable.
    releaseName();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        return false;
    }
    _name = name;
    _context = context;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed. With the default alignment of 4, a row of three RGB pixels (9
    // bytes) would be read as 12 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum layout = format == PixelFormat::RGB888 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, format == PixelFormat::RGB888 ? GL_RGB8 : GL_RGBA8, pixelsWide, pixelsHigh, 0,
                 layout, GL_UNSIGNED_BYTE, data);
    // OpenGL's default minifying filter reads mipmaps; with level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);

    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _pixelFormat = format;
    _hasPremultipliedAlpha = false;
    // The new picture has level 0 only, so mipmaps must be generated again after each init.
    _hasMipmaps = false;
    return true;
}

void Texture2D::setTexParameters(const TexParams& params)
{
    setParameters(_name, {{GL_TEXTURE_MIN_FILTER, params.minFilter},
                          {GL_TEXTURE_MAG_FILTER, params.magFilter},
                          {GL_TEXTURE_WRAP_S, params.wrapS},
                          {GL_TEXTURE_WRAP_T, params.wrapT}});
}

void Texture2D::setAntiAliasTexParameters()
{
    // A mipmap filter is chosen only once the levels exist. Wrapping stays as it was.
    setParameters(_name, {{GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR},
                          {GL_TEXTURE_MAG_FILTER, GL_LINEAR}});
}

void Texture2D::setAliasTexParameters()
{
    setParameters(_name, {{GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST},
                          {GL_TEXTURE_MAG_FILTER, GL_NEAREST}});
}

// Leaves the filters alone: call setAntiAliasTexParameters or setAliasTexParameters afterwards for
// the new levels to be used.
void Texture2D::generateMipmap()
{
    if (_name == 0) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    _hasMipmaps = true;
}

} // namespace engine
