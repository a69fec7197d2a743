/*
 * Builds icon files byte by byte in memory and checks what IconImage decodes from them. The bitmap
 * and png helpers each produce one picture's bytes, iconFile puts a directory in front of a list
 * of such pictures, and pixelAt reads the decoded result as red, green, blue, alpha. The tests
 * cover bitmap depths, transparency masks, the choice among several pictures, and damaged input.
 * Because the layout is fixed by these helpers, the damage tests can reach a header field by its
 * byte offset.
 */
#include "engine/platform/IconImage.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

using engine::IconImage;

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, as icon files require: 0x1234 is written as 0x34, 0x12.
void put16(Bytes& out, unsigned v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back((v >> (8 * i)) & 0xff);
    }
}

// The sizes and bit count go into the directory entry; bytes is the picture's data as stored,
// either a bitmap without a file header or a whole PNG.
struct Picture {
    int width;
    int height;
    int bitCount;
    Bytes bytes;
};

// An icon file holding the given pictures in order.
Bytes iconFile(const std::vector<Picture>& pictures)
{
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(pictures.size()));
    // Picture data starts after the 6-byte header and one 16-byte entry per picture, so at 38 for
    // two pictures.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (const Picture& p : pictures) {
        // The directory has one byte per side, and 0 stands for 256.
        out.push_back(p.width >= 256 ? 0 : p.width);
        out.push_back(p.height >= 256 ? 0 : p.height);
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, p.bitCount);
        put32(out, static_cast<uint32_t>(p.bytes.size()));
        put32(out, offset);
        // Offsets count from the start of the file, so this sum must follow the order in which the
        // second loop appends the data.
        offset += static_cast<uint32_t>(p.bytes.size());
    }
    for (const Picture& p : pictures) {
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    }
    return out;
}

// A bitmap picture: header, palette, colour rows (given top first, stored bottom first)
// and transparency rows (a set bit is transparent).
Picture bitmap(int width, int height, int bitCount, const Bytes& palette, const std::vector<Bytes>& rowsFromTop,
               const std::vector<Bytes>& maskRowsFromTop)
{
    Picture p{width, height, bitCount, {}};
    Bytes& out = p.bytes;
    put32(out, 40);
    put32(out, width);
    // An icon's bitmap header counts the colour rows and the mask rows together, so a picture 2
    // high is stored as 4.
    put32(out, height * 2);
    put16(out, 1);
    put16(out, bitCount);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Palette entries take 4 bytes each, so this is the number of colours; it is 0 for bitmaps
    // without a palette.
    put32(out, static_cast<uint32_t>(palette.size() / 4));
    put32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    auto putRows = [&out](const std::vector<Bytes>& rows) {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            Bytes padded = *row;
            // Bitmap rows end on a 4-byte boundary: two 24-bit pixels take 6 bytes and are padded
            // to 8, and a one-byte mask row is padded to 4.
            while (padded.size() % 4 != 0) {
                padded.push_back(0);
            }
            out.insert(out.end(), padded.begin(), padded.end());
        }
    };
    putRows(rowsFromTop);
    putRows(maskRowsFromTop);
    return p;
}

Picture png(int width, int height, const Bytes& rgba)
{
    Picture p{width, height, 32, {}};
    // The writer hands its output to this callback, which appends it to the picture's bytes; the
    // last argument is the row length in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &p.bytes, width, height, 4, rgba.data(), width * 4);
    return p;
}

Bytes pixelAt(const IconImage& image, int x, int y)
{
    // Rows run from the top with 4 bytes per pixel and no padding between them.
    const uint8_t* p = image.getPixels().data() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return Bytes(p, p + 4);
}

} // namespace

TEST(IconImage, ReadsA32BitBitmapWithItsOwnAlphaTopRowFirst)
{
    // Pixels are stored blue, green, red, alpha.
    Picture p = bitmap(2, 2, 32, {}, {{0, 0, 255, 255, 0, 255, 0, 128}, {255, 0, 0, 255, 10, 20, 30, 0}}, {{0}, {0}});
    IconImage image;
    Bytes file = iconFile({p});
    ASSERT_TRUE(image.initWithData(file.data(), file.size()));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Bytes{0, 255, 0, 128}));
    EXPECT_EQ(pixelAt(image, 0, 1), (Bytes{0, 0, 255, 255}));
    // The colour survives an alpha of 0, so icon pixels are not premultiplied.
    EXPECT_EQ(pixelAt(image, 1, 1), (Bytes{30, 20, 10, 0}));
}

TEST(IconImage, PalettedAndTrueColourBitmapsTakeTheirTransparencyFromTheMask)
{
    // 4-bit palette: index 1 red, index 2 blue; the top-right pixel is masked out.
    Bytes palette = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    // Each byte holds two pixels with the left one in the high half, so 0x12 is red then blue.
    // Mask bits also run from the left: 0x40 is binary 01000000, which hides x = 1.
    Picture fourBit = bitmap(2, 2, 4, palette, {{0x12}, {0x21}}, {{0x40}, {0x00}});
    Picture trueColour = bitmap(2, 2, 24, {}, {{0, 0, 255, 255, 0, 0}, {255, 0, 0, 0, 0, 255}}, {{0x40}, {0x00}});
    for (const Picture& p : {fourBit, trueColour}) {
        IconImage image;
        Bytes file = iconFile({p});
        ASSERT_TRUE(image.initWithData(file.data(), file.size())) << p.bitCount;
        EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{255, 0, 0, 255})) << p.bitCount;
        // A masked pixel is checked for its alpha alone; its colour is left open.
        EXPECT_EQ(pixelAt(image, 1, 0)[3], 0) << p.bitCount;
        EXPECT_EQ(pixelAt(image, 0, 1), (Bytes{0, 0, 255, 255})) << p.bitCount;
        EXPECT_EQ(pixelAt(image, 1, 1), (Bytes{255, 0, 0, 255})) << p.bitCount;
    }
}

TEST(IconImage, PicksTheLargestPictureAndDecodesPngEntries)
{
    Bytes rgba(48 * 48 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 10;
        rgba[i + 1] = 200;
        rgba[i + 2] = 30;
        rgba[i + 3] = 77;
    }
    // The small picture comes first in the file, so taking the first entry would fail the test.
    Picture small = bitmap(1, 1, 32, {}, {{1, 2, 3, 255}}, {{0}});
    Picture large = png(48, 48, rgba);
    IconImage image;
    Bytes file = iconFile({small, large});
    ASSERT_TRUE(image.initWithData(file.data(), file.size()));
    EXPECT_EQ(image.getWidth(), 48);
    EXPECT_EQ(pixelAt(image, 47, 47), (Bytes{10, 200, 30, 77}));
}

TEST(IconImage, FallsBackToTheNextPictureWhenTheLargestIsDamaged)
{
    Picture good = bitmap(1, 1, 32, {}, {{1, 2, 3, 255}}, {{0}});
    Picture damaged = png(32, 32, Bytes(32 * 32 * 4, 9));
    // Cut before iconFile runs, so the directory gives the true shortened length and the fault
    // shows up only when the PNG itself is decoded.
    damaged.bytes.resize(20);
    IconImage image;
    Bytes file = iconFile({good, damaged});
    ASSERT_TRUE(image.initWithData(file.data(), file.size()));
    EXPECT_EQ(image.getWidth(), 1);
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{3, 2, 1, 255}));
}

TEST(IconImage, UnreadableDataGivesNoPicture)
{
    // An intact 8-bit picture, from which most cases below are made. Its data starts at byte 22,
    // after the directory, which explains the 22 in the offsets below.
    Picture good = bitmap(2, 2, 8, Bytes(256 * 4, 7), {{1, 2}, {3, 4}}, {{0}, {0}});
    Bytes valid = iconFile({good});
    std::vector<Bytes> cases;
    cases.push_back({});
    cases.push_back(Bytes(valid.begin(), valid.begin() + 5));  // cut inside the directory
    cases.push_back(Bytes(valid.begin(), valid.begin() + 40)); // cut inside the picture
    Bytes cursor = valid;
    cursor[2] = 2; // a cursor file
    cases.push_back(cursor);
    Bytes badOffset = valid;
    // The entry starts at byte 6 and keeps its offset field 12 bytes in, at 18. The two bytes make
    // it 65535, while the file has 1102 bytes.
    badOffset[18] = 0xff; // picture offset past the end
    badOffset[19] = 0xff;
    cases.push_back(badOffset);
    Bytes hugeWidth = valid;
    // The width is a 4-byte field 4 bytes into the bitmap header, and the highest of those bytes
    // comes last.
    hugeWidth[22 + 4 + 3] = 0x7f; // header width ~2^31
    cases.push_back(hugeWidth);
    Bytes badDepth = valid;
    badDepth[22 + 14] = 16; // 16 bits per pixel
    cases.push_back(badDepth);
    Bytes badPalette = valid;
    badPalette[22 + 32] = 1; // one colour, indices up to 4
    cases.push_back(badPalette);
    cases.push_back(Bytes(valid.size(), 0xAB));

    for (size_t i = 0; i < cases.size(); ++i) {
        IconImage image;
        EXPECT_FALSE(image.initWithData(cases[i].data(), cases[i].size())) << "case " << i;
        // A refused icon must leave no partly decoded pixels behind.
        EXPECT_TRUE(image.getPixels().empty()) << "case " << i;
    }
    IconImage image;
    EXPECT_FALSE(image.initWithFile("/nonexistent/icon.ico"));
    // The unedited file decodes, even into an object whose previous load failed. The palette's
    // fourth byte is 7, yet alpha is 255, since it comes from the mask.
    ASSERT_TRUE(image.initWithData(valid.data(), valid.size()));
    EXPECT_EQ(pixelAt(image, 0, 0), (Bytes{7, 7, 7, 255}));
}
