// The completion step with a window: what it loads into the engine's caches.

#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/OffscreenGLTest.h"
#include "support/TestImages.h"

#include "VxDelegateLoading.h"

#include <filesystem>

using engine::SpriteFrameCache;
using engine::TextureCache;
using playertest::makeModel;

namespace {

// The loading helpers are a template over their base fixture. Here writeGame() and load() run on
// top of OffscreenGLTest, while the delegate's other loading tests put the same helpers on plain
// testing::Test.
class VxPAppDelegateGLTest : public playertest::VxDelegateLoading<testsupport::OffscreenGLTest> {
protected:
    void TearDown() override
    {
        // Both caches are singletons that outlive a case, so a frame or page left behind could
        // satisfy the next case's lookup without anything having been loaded. They are emptied
        // before the base TearDown() takes the rest of the fixture down.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        VxDelegateLoading::TearDown();
    }

    // data/atlases/atlas_ID<id>.plist with one frame of that name, and its picture.
    void writeAtlas(std::uint32_t id, const std::string& frameName)
    {
        const std::string folder = m_folder.path() + "data/atlases/";
        std::filesystem::create_directories(folder);
        const std::string base = "atlas_ID" + std::to_string(id);
        // A failed ASSERT in this helper returns from the helper only. The test itself goes on and
        // then fails at its lookup.
        ASSERT_TRUE(testsupport::writeFile(
            folder + base + ".png", testsupport::encodePng(8, 8, testsupport::solidPixels(8, 8, 0, 0, 255, 255))));
        // The frame covers 4 x 2 of the 8 x 8 picture, neither rotated nor trimmed, so its
        // rectangle has to read back as (0, 0, 4, 2).
        ASSERT_TRUE(testsupport::writeFile(
            folder + base + ".plist",
            "<plist version=\"1.0\"><dict><key>frames</key><dict><key>" + frameName +
                "</key><dict><key>frame</key><string>{{0,0},{4,2}}</string><key>offset</key><string>{0,0}</string>"
                "<key>rotated</key><false/><key>sourceSize</key><string>{4,2}</string></dict></dict>"
                "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
                base + ".png</string></dict></dict></plist>"));
    }

    // data/fonts/VxModelFont_ID<id>.fnt with one glyph on the page picture given.
    void writeFont(std::uint32_t id, const std::string& page)
    {
        const std::string folder = m_folder.path() + "data/fonts/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(testsupport::writeFile(
            folder + page, testsupport::encodePng(8, 8, testsupport::solidPixels(8, 8, 255, 255, 255, 255))));
        // The page is named without a folder, since the picture lies next to the .fnt file. The
        // one glyph is character 48, the digit 0.
        ASSERT_TRUE(
            testsupport::writeFile(folder + "VxModelFont_ID" + std::to_string(id) + ".fnt",
                                   "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"" + page +
                                       "\"\nchar id=48 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n"));
    }
};

} // namespace

TEST_F(VxPAppDelegateGLTest, EveryAtlasOfTheGameIsInTheFrameCacheWhenTheFirstScreenOpens)
{
    std::shared_ptr<VxModel> first = makeModel("VxModelAtlas", "First");
    std::shared_ptr<VxModel> second = makeModel("VxModelAtlas", "Second");
    writeAtlas(first->id(), "first frame");
    writeAtlas(second->id(), "second frame");
    writeGame({first, second});

    const std::string log = load();
    ASSERT_TRUE(progressLoaded) << log;
    for (const char* name : {"first frame", "second frame"}) {
        engine::SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name << "\n" << log;
        EXPECT_EQ(frame->getRect(), engine::Rect(0, 0, 4, 2));
    }
    // This is searched for as one piece, so the atlases must be logged in the order given to
    // writeGame(), with no other line between them.
    EXPECT_NE(log.find("Start Atlas loading\nloading atlas\ndata/atlases/atlas_ID" + std::to_string(first->id()) +
                       ".plist\nloading atlas\ndata/atlases/atlas_ID" + std::to_string(second->id()) + ".plist\n"),
              std::string::npos)
        << log;
}

TEST_F(VxPAppDelegateGLTest, EveryFontsPageIsInTheTextureCacheWhenTheFirstScreenOpens)
{
    std::shared_ptr<VxModel> score = makeModel("VxModelFont", "Score");
    std::shared_ptr<VxModel> title = makeModel("VxModelFont", "Title");
    // A font without its files is passed over.
    std::shared_ptr<VxModel> missing = makeModel("VxModelFont", "Missing");
    writeFont(score->id(), "score.png");
    writeFont(title->id(), "title.png");
    // The font without files stands between the two good ones: a loader that gave up at the first
    // failure would never reach title.png.
    writeGame({score, missing, title});

    const std::string log = load();
    ASSERT_TRUE(progressLoaded) << log;
    for (const char* page : {"score.png", "title.png"}) {
        // The cache key is the full path of the page picture, not the bare name written in the
        // .fnt file.
        EXPECT_NE(TextureCache::getInstance()->getTextureForKey(m_folder.path() + "data/fonts/" + page), nullptr)
            << page << "\n"
            << log;
    }
    EXPECT_NE(log.find("loading screens"), std::string::npos) << log;
}
