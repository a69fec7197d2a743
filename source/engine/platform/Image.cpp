/*
 * Fills an Image from a file, from encoded bytes or from raw pixels, and records why a file or
 * encoded picture was refused. Both encoded paths meet in decode, which touches no Image and
 * returns a Decoded, and in take, which moves that outcome into the object. For a file, decode
 * runs on a detached thread that shares a locked Job with the waiting caller, so the caller can
 * give up while the thread carries on. A refused picture changes only the refusal and its sizes;
 * pixels, dimensions and path from an earlier success stay.
 */
#include "engine/platform/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// Either pixels with their size, or a refusal other than NONE with no pixels. The refused sizes
// are filled in for TOO_LARGE alone and are 0 otherwise.
struct Image::Decoded {
    Pixels pixels{nullptr, nullptr};
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    Refusal refusal = Refusal::NONE;
    int refusedWidth = 0;
    int refusedHeight = 0;
};

namespace {

// How often a caller waiting for a file's decode looks for a stop request.
constexpr std::chrono::milliseconds kStopLookInterval(20);

// The whole file, read with the system's calls alone: a decode left running
// when the process ends touches nothing of the C library's streams.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // The reported size only saves regrowing the buffer. The loop below reads until the end of
        // the file, so a file that grows or shrinks meanwhile is still read to its end.
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    bool ok = true;
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) { // a stop signal may come to this thread
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

// A W: line for a file of more pixels than the largest atlas, the first
// time any use reads it in this run.
void tellIfLarge(const std::string& fullPath, int width, int height)
{
    constexpr long long kLargestAtlas = static_cast<long long>(Image::LARGEST_SQUARE_SIDE) * Image::LARGEST_SQUARE_SIDE;
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels <= kLargestAtlas) {
        return;
    }
    static std::mutex toldMutex;
    static std::unordered_set<std::string> told;
    {
        std::lock_guard<std::mutex> lock(toldMutex);
        // insert tells in one step whether the path is new, so two threads with the same file
        // cannot both log it. The lock is dropped before logging.
        if (!told.insert(fullPath).second) {
            return;
        }
    }
    // Four bytes a pixel, shifted down by 20 bits to give megabytes: 8192 x 8192 pixels make
    // 268435456 bytes, told as 256 MB.
    log("W: [Image] %s is a picture of %d x %d pixels, more than %d x %d: it takes seconds to decode and %lld MB to "
        "hold",
        fullPath.c_str(), width, height, Image::LARGEST_SQUARE_SIDE, Image::LARGEST_SQUARE_SIDE, pixels * 4 >> 20);
}

void premultiplyAlpha(unsigned char* pixels, std::size_t size)
{
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value instead of down: colour 3 at alpha 128 is
            // 384, and (384 + 127) / 255 gives 2, where plain division gives 1. Alpha 255 leaves
            // the colour as it is.
            pixels[i + c] = static_cast<unsigned char>((pixels[i + c] * alpha + 127) / 255);
        }
    }
}

} // namespace

bool Image::initWithImageFile(const std::string& path)
{
    if (Application::endRequested()) {
        return refuse(Refusal::STOPPED);
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return refuse(Refusal::UNREADABLE);
    }
    // The header alone tells a picture too large to draw, before the whole
    // file is read, and one that takes long to decode.
    int width = 0;
    int height = 0;
    int channels = 0;
    // A header that cannot be read is not a refusal yet: the full read and decode below settle
    // whether the file is unreadable or no picture.
    if (stbi_info(fullPath.c_str(), &width, &height, &channels)) {
        if (tooLarge(width, height)) {
            _refusedWidth = width;
            _refusedHeight = height;
            return refuse(Refusal::TOO_LARGE);
        }
        tellIfLarge(fullPath, width, height);
    }
    // A picture of 4096 x 4096 takes seconds to read and decode, which no
    // stop request may wait for: the work is done on a thread that owns all
    // it touches, and that is left to end on its own when the caller stops
    // waiting.
    struct Job {
        std::mutex mutex;
        std::condition_variable doneChanged;
        bool done = false;
        Decoded decoded;
    };
    // The caller and the thread each hold a share, so the mutex and the result outlive whichever
    // of them finishes first. The lambda captures copies and never this, since the Image may be
    // gone by the time an abandoned decode ends.
    auto job = std::make_shared<Job>();
    auto work = [job, fullPath] {
        Decoded decoded;
        std::vector<unsigned char> bytes;
        if (!readFile(fullPath, bytes) || bytes.empty()) {
            decoded.refusal = Refusal::UNREADABLE;
        } else if (Application::stopRequested()) {
            decoded.refusal = Refusal::STOPPED;
        } else {
            decoded = decode(bytes.data(), bytes.size());
        }
        std::lock_guard<std::mutex> lock(job->mutex);
        job->decoded = std::move(decoded);
        job->done = true;
        job->doneChanged.notify_all();
    };
    try {
        // The thread gets a copy of work, so the original can still be called if starting the
        // thread throws. That call takes job->mutex itself, which is why the caller locks it only
        // afterwards.
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work(); // no thread to be had: done here, as before
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    // wait_for looks at done before it sleeps, so a result that is already there, as after the
    // call on this thread, is taken at once. Otherwise it wakes on the notification or after 20
    // ms, and only a wait that ends without a result asks about stopping.
    while (!job->doneChanged.wait_for(lock, kStopLookInterval, [&job] { return job->done; })) {
        if (Application::endRequested()) {
            return refuse(Refusal::STOPPED);
        }
    }
    if (!take(std::move(job->decoded))) {
        return false;
    }
    // Set after take, which clears the path.
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size)
{
    return take(decode(data, size));
}

Image::Decoded Image::decode(const unsigned char* data, std::size_t size)
{
    Decoded decoded;
    // stb_image takes the length as an int, so longer data cannot be passed on.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        decoded.refusal = Refusal::NO_PICTURE;
        return decoded;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) || width <= 0 || height <= 0) {
        decoded.refusal = Refusal::NO_PICTURE;
        return decoded;
    }
    // Checked here as well, because data from memory has had no earlier check and a file may have
    // changed since its header was read.
    if (tooLarge(width, height)) {
        decoded.refusal = Refusal::TOO_LARGE;
        decoded.refusedWidth = width;
        decoded.refusedHeight = height;
        return decoded;
    }
    decoded.pixels =
        Pixels(stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free);
    if (!decoded.pixels) {
        decoded.refusal = Refusal::NO_PICTURE;
        return decoded;
    }
    decoded.width = width;
    decoded.height = height;
    // channels holds the count in the file, not the 4 asked for: 2 is grey with alpha and 4 is
    // colour with alpha. The other counts get alpha 255, which premultiplying would not change.
    decoded.hasAlpha = channels == 2 || channels == 4;
    if (decoded.hasAlpha) {
        premultiplyAlpha(decoded.pixels.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    return decoded;
}

bool Image::take(Decoded&& decoded)
{
    if (decoded.refusal != Refusal::NONE) {
        _refusedWidth = decoded.refusedWidth;
        _refusedHeight = decoded.refusedHeight;
        return refuse(decoded.refusal);
    }
    _pixels = std::move(decoded.pixels);
    _width = decoded.width;
    _height = decoded.height;
    _dataLen = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4;
    _hasAlpha = decoded.hasAlpha;
    _filePath.clear();
    _refusal = Refusal::NONE;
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
    case Refusal::STOPPED:
        return "was not decoded: the player is stopping";
    case Refusal::TOO_LARGE:
        break;
    }
    const std::string largest = std::to_string(MAX_SIDE);
    return "is a picture of " + std::to_string(_refusedWidth) + " x " + std::to_string(_refusedHeight) +
           " pixels, larger than the " + largest + " x " + largest + " the player draws: not decoded";
}

// Gives false so that callers can record the reason and fail in one return statement.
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
    // The new pixels are built aside, so a failed allocation keeps the former picture. Data beyond
    // byteCount is ignored, and the refusal is left alone on success and failure alike.
    Pixels pixels(static_cast<unsigned char*>(std::malloc(byteCount)), std::free);
    if (!pixels) {
        return false;
    }
    std::memcpy(pixels.get(), data, byteCount);
    if (!preMulti) {
        premultiplyAlpha(pixels.get(), byteCount);
    }
    _pixels = std::move(pixels);
    _dataLen = byteCount;
    _width = width;
    _height = height;
    _hasAlpha = true;
    _filePath.clear();
    return true;
}

} // namespace engine
