#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// A decoded picture: RGBA, 8 bits a channel, rows from the top, colour
// premultiplied by alpha. PNG and JPEG files are read (through stb_image);
// pictures larger than the player draws (`tooLarge`) are refused from their
// header, before they are decoded; a file of more pixels than
// `LARGEST_SQUARE_SIDE` squared is told once a run. A file is read and
// decoded on a thread of its own while the caller waits: a stop request or,
// on the loop's thread, the window's close (Application::endRequested) ends
// the wait at once, and the picture is refused.
class Image : public Ref {
public:
    // The largest side of a picture the player draws: the largest texture
    // of Mesa's llvmpipe.
    static constexpr int MAX_SIDE = 16384;
    // The side of the largest atlas a game comes with. A picture of more
    // pixels than that square is drawn, but its file is told once a run (a
    // W: line naming it and its size): it takes seconds to decode and more
    // than 64 MB to hold.
    static constexpr int LARGEST_SQUARE_SIDE = 4096;
    // Whether a picture of that size is larger than the player draws.
    static bool tooLarge(int width, int height) { return width > MAX_SIDE || height > MAX_SIDE; }

    // Why the last initWithImageFile or initWithImageData gave false.
    enum class Refusal {
        NONE,
        UNREADABLE, // no such file, an empty one, or one that cannot be read
        NO_PICTURE, // no PNG or JPEG, or a damaged one
        TOO_LARGE,  // larger than the player draws (tooLarge)
        STOPPED,    // a file not read or decoded whole when a stop was requested
    };

    Image() = default;

    // Reads and decodes a file found through the engine's file access. Once
    // a stop is requested or the window is to close, refused (STOPPED)
    // without waiting for the decode.
    bool initWithImageFile(const std::string& path);
    // Decodes a PNG or JPEG held in memory.
    bool initWithImageData(const unsigned char* data, std::size_t size);
    // Takes raw RGBA pixels, 8 bits a channel (`bitsPerComponent` must be 8),
    // rows from the top; colour not yet multiplied by alpha unless `preMulti`.
    // False for fewer than width × height × 4 bytes or a bad size.
    bool initWithRawData(const unsigned char* data, std::size_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    const unsigned char* getData() const { return _pixels.get(); }
    std::size_t getDataLen() const { return _pixels ? _dataLen : 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Whether the file had an alpha channel (the decoded data always has one).
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return true; }
    // The full path of the file the picture came from ("" for data from memory).
    const std::string& getFilePath() const { return _filePath; }

    Refusal getRefusal() const { return _refusal; }
    // What a log line says of a refused file after its name: "is empty or
    // cannot be read", "is no picture", "is a picture of 32768 x 1024
    // pixels, larger than the 16384 x 16384 the player draws: not decoded",
    // or "was not decoded: the player is stopping".
    std::string describeRefusal() const;

private:
    // Pixels as stb_image gives them (freed by stbi_image_free) or copied
    // (freed by std::free): a decoded picture is kept without a copy.
    using Pixels = std::unique_ptr<unsigned char, void (*)(void*)>;
    // A decode's outcome, made apart from any Image (on a thread of its own
    // for a file).
    struct Decoded;

    static Decoded decode(const unsigned char* data, std::size_t size);
    bool refuse(Refusal refusal);
    bool take(Decoded&& decoded);

    Pixels _pixels{nullptr, nullptr};
    std::size_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    std::string _filePath;
    Refusal _refusal = Refusal::NONE;
    // The size the header of a picture refused as too large gives.
    int _refusedWidth = 0;
    int _refusedHeight = 0;
};

} // namespace engine
