/*
 * Checks how Image turns encoded pictures, files and raw pixels into rows of four-byte pixels, and
 * how it reports what it refuses. Most tests make their input with the encoding helpers, decode
 * it, and compare single pixels through pixelAt. Refusals are checked by their kind and their
 * text, including pictures too large to draw and loads cut short by a stop request. The stop test
 * comes last and depends on order: it times an undisturbed load first, then raises SIGTERM during
 * a second one, and creates another application at the end to clear the request.
 */
#include "engine/platform/Image.h"

#include "engine/platform/Application.h"

#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using engine::Image;
using testsupport::encodeJpeg;
using testsupport::encodePng;

namespace {

// A new image decoded from the bytes; released by the caller.
Image* decode(const std::string& bytes, bool* ok)
{
    // The object is returned even when decoding fails, so that a test can examine the refusal; the
    // caller must release it in both cases.
    auto* image = new Image();
    *ok = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return image;
}

// Returns ints rather than bytes, so failures print as numbers and the results can be used with
// EXPECT_NEAR.
std::vector<int> pixelAt(const Image& image, int x, int y)
{
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The least an application needs to exist. The stop test constructs it without running it.
class IdleApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

} // namespace

TEST(Image, PngWithAlphaIsPremultipliedRowsFromTheTop)
{
    // Top row: opaque red, half-transparent white; bottom row: transparent green, opaque blue.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0, 0, 0, 255, 255};
    bool ok = false;
    Image* image = decode(encodePng(2, 2, rgba), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    // 2 x 2 pixels of 4 bytes each.
    EXPECT_EQ(image->getDataLen(), 16u);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_EQ(pixelAt(*image, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    // White at alpha 128 becomes 255 * 128 / 255 = 128 in each colour.
    EXPECT_EQ(pixelAt(*image, 1, 0), (std::vector<int>{128, 128, 128, 128}));
    // Green at alpha 0 loses its colour entirely once premultiplied.
    EXPECT_EQ(pixelAt(*image, 0, 1), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*image, 1, 1), (std::vector<int>{0, 0, 255, 255}));
    image->release();
}

TEST(Image, JpegDecodesOpaque)
{
    bool ok = false;
    Image* image = decode(encodeJpeg(8, 8, testsupport::solidPixels(8, 8, 200, 40, 90, 255)), &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(image->hasAlpha());
    const std::vector<int> p = pixelAt(*image, 3, 3);
    // JPEG is lossy, so even a solid colour may come back a few steps off; the alpha is filled in
    // and must be exact.
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 40, 4);
    EXPECT_NEAR(p[2], 90, 4);
    EXPECT_EQ(p[3], 255);
    image->release();
}

TEST(Image, RefusesDataThatIsNoPicture)
{
    const std::string png = encodePng(2, 2, testsupport::solidPixels(2, 2, 1, 2, 3, 4));
    // The half PNG still has a valid signature and header, so it is recognised as a picture and
    // must fail later, in its pixel data.
    const std::string cases[] = {"", "not a picture at all", png.substr(0, png.size() / 2)};
    for (const std::string& bytes : cases) {
        bool ok = true;
        Image* image = decode(bytes, &ok);
        EXPECT_FALSE(ok) << bytes.size() << " bytes";
        EXPECT_EQ(image->getData(), nullptr);
        image->release();
    }
}

TEST(Image, RefusesPicturesLargerThanDrawnFromTheirHeaderAndSaysWhy)
{
    const auto png = [](int width, int height) {
        return encodePng(width, height, testsupport::solidPixels(width, height, 1, 2, 3, 255));
    };
    struct Case {
        std::string bytes;
        Image::Refusal refusal;
        std::string told;
    };
    // Only the signature and the header of a picture: its size is all that
    // can be read of it.
    const auto headerOnly = [&png](uint32_t width, uint32_t height) {
        // 33 bytes are the 8-byte PNG signature and the 25-byte header chunk: length 4, type 4,
        // data 13, checksum 4. The checksum stays that of the 1 x 1 picture.
        std::string header = png(1, 1).substr(0, 33);
        // The width is stored at byte 16 and the height at byte 20, both with the highest byte
        // first: 32768 becomes 00 00 80 00.
        for (const auto& [at, side] : {std::pair(16, width), std::pair(20, height)}) {
            const char bytes[] = {static_cast<char>(side >> 24), static_cast<char>(side >> 16),
                                  static_cast<char>(side >> 8), static_cast<char>(side)};
            header.replace(at, 4, bytes, 4);
        }
        return header;
    };
    const std::string tooLarge = " pixels, larger than the 16384 x 16384 the player draws: not decoded";
    // The limit applies to each side, not to the area: 16384 passes and 16385 fails in either
    // direction, and 32768 x 1024 is refused although it has far fewer pixels than 16384 x 16384.
    const Case cases[] = {
        {png(16384, 1), Image::Refusal::NONE, ""},
        {png(1, 16384), Image::Refusal::NONE, ""},
        {headerOnly(16385, 1), Image::Refusal::TOO_LARGE, "is a picture of 16385 x 1" + tooLarge},
        {headerOnly(1, 16385), Image::Refusal::TOO_LARGE, "is a picture of 1 x 16385" + tooLarge},
        {headerOnly(32768, 1024), Image::Refusal::TOO_LARGE, "is a picture of 32768 x 1024" + tooLarge},
        {"not a picture at all", Image::Refusal::NO_PICTURE, "is no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        bool ok = false;
        Image* image = decode(c.bytes, &ok);
        EXPECT_EQ(ok, c.refusal == Image::Refusal::NONE);
        EXPECT_EQ(image->getRefusal(), c.refusal);
        if (!ok) {
            EXPECT_EQ(image->getData(), nullptr);
            // The text has no subject, so a caller can put the file's name in front of it.
            EXPECT_EQ(image->describeRefusal(), c.told);
        }
        image->release();
    }

    // A file is refused from its header before it is read whole: one of
    // 32768 x 1024 that holds nothing but its header.
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "large.png", headerOnly(32768, 1024)));
    auto* image = new Image();
    EXPECT_FALSE(image->initWithImageFile(folder.path() + "large.png"));
    EXPECT_EQ(image->describeRefusal(), "is a picture of 32768 x 1024" + tooLarge);
    // The same object is used again, so the new failure must replace the TOO_LARGE refusal left by
    // the previous one.
    EXPECT_FALSE(image->initWithImageFile(folder.path() + "missing.png"));
    EXPECT_EQ(image->getRefusal(), Image::Refusal::UNREADABLE);
    image->release();
}

TEST(Image, TellsAFileOfMorePixelsThanTheLargestAtlasOnceARunAndDecodesIt)
{
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    struct Case {
        int width;
        int height;
        int megabytes; // of the told line; 0 for no line
    };
    // The limit counts pixels, and the line appears only above 4096 x 4096. 8192 x 4096 x 4 bytes
    // is 128 MB. 16384 x 1025 is just one row over the limit and comes to 64 MB when rounded down.
    // 4096 x 4096 is exactly at the limit and gives no line.
    const Case cases[] = {{8192, 4096, 128}, {16384, 1025, 64}, {4096, 4096, 0}};
    for (const Case& c : cases) {
        // The size is part of the name, so each case has a path of its own and is not taken for
        // one already told.
        const std::string path = folder.path() + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(path);
        ASSERT_TRUE(testsupport::writeFile(path, testsupport::encodeSolidPng(c.width, c.height, 200, 40, 90, 255)));
        // A told file read again, as a sprite's frame and a ground's
        // texture read the same file: told the first time only.
        testing::internal::CaptureStderr();
        const bool told = c.megabytes > 0;
        for (int read = 0; read < (told ? 2 : 1); ++read) {
            Image image;
            if (!image.initWithImageFile(path)) {
                // Not an ASSERT, which would leave the test before the captured stderr is
                // collected below.
                ADD_FAILURE() << "refused: " << image.describeRefusal();
                continue;
            }
            EXPECT_EQ(image.getWidth(), c.width);
            EXPECT_EQ(image.getHeight(), c.height);
            // The last pixel shows that the picture was decoded to its end.
            EXPECT_EQ(pixelAt(image, c.width - 1, c.height - 1), (std::vector<int>{200, 40, 90, 255}));
        }
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        // Both reads are in this one capture, so comparing the whole text also fails if the line
        // is repeated.
        EXPECT_EQ(log, told ? "W: [Image] " + path + " is a picture of " + size +
                                  " pixels, more than 4096 x 4096: it takes seconds to decode and " +
                                  std::to_string(c.megabytes) + " MB to hold\n"
                            : "");
    }
}

TEST(Image, ReadsAFileAndKeepsItsFullPath)
{
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "picture.png";
    ASSERT_TRUE(testsupport::writeFile(path, encodePng(3, 1, testsupport::solidPixels(3, 1, 9, 8, 7, 255))));

    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getFilePath(), path);
    // A missing file fails even on an object that has already loaded a picture.
    EXPECT_FALSE(image->initWithImageFile(folder.path() + "missing.png"));
    image->release();
}

TEST(Image, TakesRawPixelsAndPremultipliesThemUnlessToldTheyAre)
{
    const unsigned char pixels[8] = {255, 255, 255, 255, 200, 100, 50, 128};
    Image straight;
    ASSERT_TRUE(straight.initWithRawData(pixels, sizeof(pixels), 2, 1, 8));
    EXPECT_EQ(pixelAt(straight, 0, 0), (std::vector<int>{255, 255, 255, 255}));
    // Premultiplied by 128 / 255: 200 gives 100, 100 gives 50 and 50 gives 25, while alpha stays
    // 128.
    EXPECT_EQ(pixelAt(straight, 1, 0), (std::vector<int>{100, 50, 25, 128}));
    EXPECT_TRUE(straight.hasAlpha());
    Image premultiplied;
    // The last argument says the colours are already premultiplied, so they are kept as they are.
    ASSERT_TRUE(premultiplied.initWithRawData(pixels, sizeof(pixels), 2, 1, 8, true));
    EXPECT_EQ(pixelAt(premultiplied, 1, 0), (std::vector<int>{200, 100, 50, 128}));

    Image refused;
    // 2 x 2 pixels need 16 bytes and 8 are given. The calls below try 16 bits per channel, a width
    // of zero, and no data.
    EXPECT_FALSE(refused.initWithRawData(pixels, sizeof(pixels), 2, 2, 8)); // too few bytes
    EXPECT_FALSE(refused.initWithRawData(pixels, sizeof(pixels), 2, 1, 16));
    EXPECT_FALSE(refused.initWithRawData(pixels, sizeof(pixels), 0, 1, 8));
    EXPECT_FALSE(refused.initWithRawData(nullptr, 0, 1, 1, 8));
}

TEST(Image, AStopRequestDoesNotWaitForTheDecodeOfTheLargestPicture)
{
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    // A picture as large as the largest atlas, of noise: seconds to read
    // and decode on a busy machine.
    constexpr int kSide = Image::LARGEST_SQUARE_SIDE;
    // Noise hardly compresses, which keeps both the file and the work of reading it large.
    const std::vector<uint8_t> noise = testsupport::noisePixels(kSide, kSide, 7);
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "noise.png";
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::encodePngQuickly(kSide, kSide, noise)));

    // Without a stop: the pixels, premultiplied, and how long a whole load
    // takes here.
    Clock::time_point start = Clock::now();
    Image whole;
    ASSERT_TRUE(whole.initWithImageFile(path));
    // Measured on this machine, so that the stop below lands inside a load however fast or slow
    // the machine is.
    const Seconds wholeLoad = Clock::now() - start;
    ASSERT_EQ(whole.getDataLen(), noise.size());
    EXPECT_EQ(whole.getFilePath(), path);
    // The first pixel, one at the right edge half way down, and the last, so a load that ended
    // early would show.
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(kSide - 1, kSide / 2), std::pair(kSide - 1, kSide - 1)}) {
        const uint8_t* p = &noise[(static_cast<size_t>(y) * kSide + x) * 4];
        std::vector<int> expected = {p[0], p[1], p[2], p[3]};
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha itself is left alone.
            expected[c] = (expected[c] * p[3] + 127) / 255;
        }
        EXPECT_EQ(pixelAt(whole, x, y), expected) << x << ", " << y;
    }

    // A stop requested a fifth into such a load ends the wait for it at
    // once (a second, judged for a busy machine), and the picture is
    // refused.
    {
        // Must exist before the thread raises SIGTERM, whose default action would end the test
        // process.
        IdleApplication application;
        // Written by the thread and read after join, which orders the two accesses, so no lock is
        // needed.
        Clock::time_point requested;
        std::thread stopper([&requested, wholeLoad] {
            std::this_thread::sleep_for(wholeLoad / 5);
            // Taken before the signal is raised, so the measured wait includes the time the signal
            // takes to be handled.
            requested = Clock::now();
            raise(SIGTERM);
        });
        Image stopped;
        const bool loaded = stopped.initWithImageFile(path);
        // Taken before join, so waiting for the thread is not counted as part of the load.
        const Clock::time_point returned = Clock::now();
        stopper.join();
        const Seconds waited = returned - requested;
        const std::string times = "a whole load took " + std::to_string(wholeLoad.count()) + " s; this one returned " +
                                  std::to_string(waited.count()) + " s after the request";
        // Also fails if the load finished before the request came, in which case the measured wait
        // would be negative and pass the time check.
        EXPECT_FALSE(loaded) << times;
        EXPECT_EQ(stopped.getRefusal(), Image::Refusal::STOPPED);
        EXPECT_EQ(stopped.getData(), nullptr);
        EXPECT_EQ(stopped.describeRefusal(), "was not decoded: the player is stopping");
        EXPECT_LT(waited.count(), 1.0) << times;

        // Once asked to stop, a file is not read at all.
        start = Clock::now();
        // The request outlasts the load it interrupted, so a new Image is refused too while no new
        // application has been created.
        Image later;
        EXPECT_FALSE(later.initWithImageFile(path));
        EXPECT_EQ(later.getRefusal(), Image::Refusal::STOPPED);
        EXPECT_LT(Seconds(Clock::now() - start).count(), 1.0);
    }
    // A new application clears the request for the tests that follow, and
    // the decode left running ends within a whole load's time.
    IdleApplication next;
    // The interrupted load returned without waiting for its decode, so this gives that work time
    // to finish before the test ends.
    std::this_thread::sleep_for(wholeLoad);
}
