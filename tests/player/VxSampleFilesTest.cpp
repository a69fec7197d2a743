// The bundled games' own files as scripts/sample-atlas.py draws them: every
// frame of an atlas inside its rectangle, the rectangles parted by
// transparent pixels (a frame drawn smoothly takes in one pixel beyond its
// rectangle), and the minimal game whole in its own folder.

#include "engine/platform/Image.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

struct Frame {
    int x, y, width, height;
};

// The frames of an atlas description, by sprite id.
std::map<int, Frame> framesOf(const std::string& plist)
{
    std::map<int, Frame> frames;
    const std::regex entry(
        R"(VxModelSprite_ID(\d+)</key>\s*<dict>\s*<key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\})");
    for (auto match = std::sregex_iterator(plist.begin(), plist.end(), entry); match != std::sregex_iterator();
         ++match) {
        frames[std::stoi((*match)[1])] = {std::stoi((*match)[2]), std::stoi((*match)[3]), std::stoi((*match)[4]),
                                          std::stoi((*match)[5])};
    }
    return frames;
}

// A decoded picture's alpha at a pixel.
class Picture {
public:
    explicit Picture(const std::string& path) : m_image(new engine::Image())
    {
        const std::string bytes = testsupport::readFile(path);
        m_decoded = m_image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    ~Picture() { m_image->release(); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool decoded() const { return m_decoded; }
    int width() const { return m_image->getWidth(); }
    int height() const { return m_image->getHeight(); }
    const unsigned char* pixel(int x, int y) const { return m_image->getData() + 4 * (y * width() + x); }
    int alpha(int x, int y) const { return pixel(x, y)[3]; }

private:
    engine::Image* m_image;
    bool m_decoded = false;
};

bool inside(const Frame& frame, int x, int y, int margin)
{
    return x >= frame.x - margin && x < frame.x + frame.width + margin && y >= frame.y - margin &&
           y < frame.y + frame.height + margin;
}

// Every frame inside the picture; every pixel within 2 of a frame and in no
// frame transparent; the outermost pixels of every frame but those that
// fill their frames on purpose transparent too: nothing is cut off.
void expectFramesParted(const std::string& folder, const std::set<int>& tiles)
{
    const std::map<int, Frame> frames = framesOf(testsupport::readFile(folder + "/atlas.plist"));
    ASSERT_FALSE(frames.empty());
    const Picture picture(folder + "/atlas.png");
    ASSERT_TRUE(picture.decoded());
    for (const auto& [id, frame] : frames) {
        SCOPED_TRACE("sprite " + std::to_string(id));
        ASSERT_GE(frame.x, 0);
        ASSERT_GE(frame.y, 0);
        ASSERT_LE(frame.x + frame.width, picture.width());
        ASSERT_LE(frame.y + frame.height, picture.height());
        int opaqueAround = 0, opaqueEdge = 0;
        for (int y = std::max(frame.y - 2, 0); y < std::min(frame.y + frame.height + 2, picture.height()); ++y) {
            for (int x = std::max(frame.x - 2, 0); x < std::min(frame.x + frame.width + 2, picture.width()); ++x) {
                bool inAFrame = false;
                for (const auto& [otherId, other] : frames) {
                    inAFrame = inAFrame || inside(other, x, y, 0);
                }
                if (!inAFrame) {
                    opaqueAround += picture.alpha(x, y) != 0 ? 1 : 0;
                } else if (inside(frame, x, y, 0) && !inside(frame, x, y, -1)) {
                    opaqueEdge += picture.alpha(x, y) != 0 ? 1 : 0;
                }
                // No other frame within 2 pixels.
                for (const auto& [otherId, other] : frames) {
                    if (otherId != id && inside(other, x, y, 0)) {
                        ADD_FAILURE() << "sprite " << otherId << " within 2 pixels at " << x << ", " << y;
                    }
                }
            }
        }
        EXPECT_EQ(opaqueAround, 0);
        if (tiles.count(id) == 0) {
            EXPECT_EQ(opaqueEdge, 0) << "drawn to the edge of its rectangle: cut off";
        }
    }
}

} // namespace

TEST(VxSampleFiles, TheAtlasFramesStayInsideTheirRectanglesPartedByTransparentPixels)
{
    // The ground block (26) is the same in every column and fills its frame
    // (the world stretches it); the pause button (28) is a rounded square
    // whose sides are its frame's.
    expectFramesParted(testsupport::sourceDir() + "/games/sample", {26, 28});
    expectFramesParted(testsupport::sourceDir() + "/games/minimal", {});
}

TEST(VxSampleFiles, TheMinimalGameFindsEveryResourceInItsOwnFolder)
{
    const std::string folder = testsupport::sourceDir() + "/games/minimal";
    const nlohmann::json game = nlohmann::json::parse(testsupport::readFile(folder + "/game.json"));
    ASSERT_FALSE(game["resources"].empty());
    for (const nlohmann::json& resource : game["resources"]) {
        const std::string source = resource["source"];
        SCOPED_TRACE(source);
        EXPECT_EQ(source.find(".."), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + source));
    }
    // Its picture and font are the sample's, drawn by the same script.
    EXPECT_EQ(testsupport::readFile(folder + "/font.fnt"),
              testsupport::readFile(testsupport::sourceDir() + "/games/sample/font.fnt"));
    EXPECT_EQ(testsupport::readFile(folder + "/font.png"),
              testsupport::readFile(testsupport::sourceDir() + "/games/sample/font.png"));
    const Frame sample = framesOf(testsupport::readFile(testsupport::sourceDir() + "/games/sample/atlas.plist")).at(22);
    const Frame own = framesOf(testsupport::readFile(folder + "/atlas.plist")).at(22);
    const Picture samplePicture(testsupport::sourceDir() + "/games/sample/atlas.png");
    const Picture ownPicture(folder + "/atlas.png");
    ASSERT_TRUE(samplePicture.decoded() && ownPicture.decoded());
    ASSERT_EQ(own.width, sample.width);
    ASSERT_EQ(own.height, sample.height);
    int differ = 0;
    for (int y = 0; y < own.height; ++y) {
        for (int x = 0; x < own.width; ++x) {
            differ += std::equal(ownPicture.pixel(own.x + x, own.y + y), ownPicture.pixel(own.x + x, own.y + y) + 4,
                                 samplePicture.pixel(sample.x + x, sample.y + y))
                          ? 0
                          : 1;
        }
    }
    EXPECT_EQ(differ, 0) << "the Play frame differs from the sample's";
}
