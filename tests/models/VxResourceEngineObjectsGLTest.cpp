/*
 * Checks the engine objects that resource models make from files: labels from fonts, sprites and
 * frames from atlases or single images, textures from effect or image files, and animated sprites
 * from containers. The fixture gives each test an empty model controller and a temporary data
 * folder as the only search path, and its helpers write atlases and fill containers. A test writes
 * files at the paths the models report, asks the models for engine objects, then inspects those
 * objects, the log on stderr or the rendered pixels. Several of the objects come with a reference
 * the caller must release, so the order of creating, adding to the scene and releasing matters.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animate.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/director/Director.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/resources/VxModelAtlas.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "support/KeyTableSupport.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// One square of a test atlas: the name its frame is cached under and the colour that tells it
// apart in a rendered picture.
struct AtlasFrame {
    std::string name;
    Color4B colour;
};

// Resource models over files written under <folder>/data, the data
// directory as the engine's file access finds it.
class ResourceEngineObjects : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // After a fatal failure in the base SetUp the rest is skipped, since GoogleTest's fatal
        // assertions leave only the function they stand in.
        if (HasFatalFailure()) {
            return;
        }
        VxModelController::getInstance()->clearAllModels();
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({folder.path()});
        for (const char* sub : {"data/atlases", "data/fonts", "data/images", "data/effects"}) {
            std::filesystem::create_directories(folder.path() + sub);
        }
    }

    void TearDown() override
    {
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    // An atlas of 4 × 4 squares of one colour each, side by side, loaded
    // into the sprite-frame cache.
    void loadAtlas(int id, const std::vector<AtlasFrame>& frames)
    {
        const int width = 4 * static_cast<int>(frames.size());
        std::vector<uint8_t> pixels;
        // The rows form the outer loop because pixels are stored row by row: a red and a blue
        // frame give four red then four blue pixels, and that line is repeated four times.
        for (int y = 0; y < 4; ++y) {
            for (const AtlasFrame& frame : frames) {
                for (int x = 0; x < 4; ++x) {
                    pixels.insert(pixels.end(), {frame.colour.r, frame.colour.g, frame.colour.b, frame.colour.a});
                }
            }
        }
        // The picture and its description share this stem, and the description names the picture
        // without its folder. Loading the same id twice overwrites both files.
        const std::string stem = "data/atlases/atlas_ID" + std::to_string(id);
        writePng(stem + ".png", width, 4, pixels);
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "<key>frames</key>\n<dict>\n";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Frame i starts at x = 4 * i, so the second one is written as {{4,0},{4,4}}, origin
            // first and then size. The order of the list therefore decides each frame's rectangle.
            plist += "<key>" + frames[i].name + "</key><dict><key>frame</key><string>{{" + std::to_string(4 * i) +
                     ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceSize</key><string>{4,4}</string></dict>\n";
        }
        plist += "</dict>\n<key>metadata</key><dict><key>textureFileName</key><string>atlas_ID" + std::to_string(id) +
                 ".png</string></dict>\n</dict>\n</plist>\n";
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeFile(stem + ".plist", plist));
    }

    // A container holding new sprite models; those listed in `inAtlas` get
    // frames of their own colours (red, green, blue …) in atlas 1.
    std::shared_ptr<VxModelSpriteContainer> container(std::size_t count, const std::vector<bool>& inAtlas = {})
    {
        static const Color4B colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        auto result = addNewModel<VxModelSpriteContainer>("Run");
        std::vector<AtlasFrame> frames;
        for (std::size_t i = 0; i < count; ++i) {
            auto sprite = addNewModel<VxModelSprite>("Frame");
            result->addChild(sprite, true);
            // The list grows over all calls in a test and is never emptied, so after a second call
            // the indices no longer start at that container's first sprite.
            sprites.push_back(sprite);
            // Sprites beyond the end of the list count as being in the atlas. The default empty
            // list thus gives every sprite a frame, while {false, true} leaves the first of two
            // without one.
            if (i >= inAtlas.size() || inAtlas[i]) {
                frames.push_back({sprite->spriteFrameName(), colours[i % 4]});
            }
        }
        // When no sprite is to have a frame, no atlas is written, and the sprites depend on their
        // own image files.
        if (!frames.empty()) {
            loadAtlas(1, frames);
        }
        return result;
    }

    std::vector<std::string> savedSearchPaths;
    std::vector<std::shared_ptr<VxModelSprite>> sprites;
};

// The log lines written while `action` runs.
template <typename F>
std::string logOf(F action)
{
    // GoogleTest allows one capture of stderr at a time, so the action must not call logOf or logs
    // itself.
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

// Whether the log written while `action` runs holds a line ending in the text.
template <typename F>
testing::AssertionResult logs(const std::string& line, F action)
{
    const std::string log = logOf(action);
    // The added line break ties the match to the end of a line, while the start stays free for a
    // level or a source tag. On failure the whole log is shown.
    if (log.find(line + "\n") == std::string::npos) {
        return testing::AssertionFailure() << "the log was: " << log;
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(ResourceEngineObjects, AFontMakesAnOwnedLabelShowingZeroOrNothing)
{
    auto font = addNewModel<VxModelFont>("Score");
    // No file yet, then a description whose page picture is missing.
    EXPECT_EQ(font->createLabel(), nullptr);
    // Character 48 is "0", the one glyph a new label needs. The page entry refers to a picture
    // that is not there yet.
    const std::string description = "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                                    "page id=0 file=\"page.png\"\n"
                                    "char id=48 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n";
    writeFile(font->filePath(), description);
    // The description can be read now, but without its page picture there is still no label.
    EXPECT_EQ(font->createLabel(), nullptr);

    writePng("data/fonts/page.png", 8, 8, testsupport::solidPixels(8, 8, 255, 255, 255, 255));
    LabelBMFont* label = font->createLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(label->getWidth(), 0.0f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.0f, 0.5f));
    // The caller's reference is the only one: releasing it frees the label.
    EXPECT_EQ(label->getReferenceCount(), 1u);
    // This test holds the label's single reference and never adds the label to a scene, so it has
    // to be released here.
    label->release();
}

TEST_F(ResourceEngineObjects, MissingAtlasAndFontFilesAreLoggedAndSkipped)
{
    // As at the end of loading: every atlas's frames, then a label per font.
    auto missingAtlas = addNewModel<VxModelAtlas>("Missing");
    auto presentAtlas = addNewModel<VxModelAtlas>("Present");
    auto sprite = addNewModel<VxModelSprite>("Coin");
    auto font = addNewModel<VxModelFont>("Missing");
    loadAtlas(static_cast<int>(presentAtlas->id()), {{sprite->spriteFrameName(), {255, 255, 0, 255}}});
    // loadAtlas has already cached the frames. Dropping them means the sprite's frame can only
    // come from the reload below.
    SpriteFrameCache::getInstance()->removeSpriteFrames();

    EXPECT_TRUE(logs(missingAtlas->plistPath(),
                     [&] { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(missingAtlas->plistPath()); }));
    // The failed load before this one must not stop the next atlas from loading.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(presentAtlas->plistPath());
    EXPECT_NE(sprite->spriteFrame(), nullptr);
    EXPECT_TRUE(logs(font->filePath(), [&] { EXPECT_EQ(font->createLabel(), nullptr); }));
}

TEST_F(ResourceEngineObjects, ASpriteModelShowsItsAtlasFrame)
{
    auto sprite = addNewModel<VxModelSprite>("Hero");
    EXPECT_EQ(sprite->spriteFrameName(), "VxModelSprite_ID" + std::to_string(sprite->id()));
    // With neither an atlas nor an image file there is nothing to show, so both calls give null.
    EXPECT_EQ(sprite->createSprite(), nullptr);
    EXPECT_EQ(sprite->spriteFrame(), nullptr);

    // The sprite's frame comes second in the atlas, so its rectangle starts at x = 4. Showing the
    // atlas from its left edge would bring up the blue of the other frame.
    loadAtlas(3, {{"other", {0, 0, 255, 255}}, {sprite->spriteFrameName(), {255, 0, 0, 255}}});
    SpriteFrame* frame = sprite->spriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(4, 0, 4, 4));
    Sprite* shown = sprite->createSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(shown->isFrameDisplayed(frame));
    shown->setPosition(100, 100);
    // Four pixels scaled by 4 and centred on 100 cover 92 to 108, so 97 and 103 lie inside and 110
    // lies on the black background.
    shown->setScale(4.0f);
    scene->addChild(shown);
    render();
    // Inside the 16 × 16 square, away from the neighbouring frame's colour.
    const Color4B red(255, 0, 0, 255);
    expectPixels({{97, 97, red}, {103, 103, red}, {110, 100, Color4B(0, 0, 0, 255)}});
}

TEST_F(ResourceEngineObjects, ASpriteOutsideTheAtlasesShowsItsImageFileOrLogsAnErrorNamingIt)
{
    auto missing = addNewModel<VxModelSprite>("Lost");
    const std::string expected = "E: [VxModelSprite] no sprite frame named " + missing->spriteFrameName() +
                                 " in the atlases and no image file " + missing->imagePath();
    // The message names both places that were searched: the frame name in the atlases and the path
    // of the image file.
    EXPECT_TRUE(logs(expected, [&] { EXPECT_EQ(missing->createSprite(), nullptr); }));

    // A picture of 6 × 4: green on its left half, blue on its right.
    auto sprite = addNewModel<VxModelSprite>("Hero");
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 6 * 4; ++i) {
        // i % 6 is the column, so columns 0 to 2 are green and 3 to 5 blue in each of the four
        // rows.
        const bool left = i % 6 < 3;
        pixels.insert(pixels.end(),
                      {0, static_cast<uint8_t>(left ? 255 : 0), static_cast<uint8_t>(left ? 0 : 255), 255});
    }
    writePng(sprite->imagePath(), 6, 4, pixels);
    SpriteFrame* frame = sprite->spriteFrame();
    ASSERT_NE(frame, nullptr);
    // A frame made from an image file covers the whole picture.
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 6, 4));
    EXPECT_EQ(sprite->spriteFrame(), frame) << "made once, then cached";
    Sprite* shown = sprite->createSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isFrameDisplayed(frame));
    shown->setPosition(100, 100);
    // Scaled by 4, the picture covers 88 to 112 across and 92 to 108 upwards. So 91 falls on the
    // green half, 109 on the blue one, and a height of 112 is already outside.
    shown->setScale(4.0f);
    scene->addChild(shown);
    render();
    const Color4B green(0, 255, 0, 255), blue(0, 0, 255, 255), black(0, 0, 0, 255);
    expectPixels({{91, 100, green}, {109, 100, blue}, {100, 112, black}});
}

// In OpenGL the wrap mode belongs to the texture object, so one texture cannot both repeat and
// clamp. The two uses of the file therefore need a texture each, and the one loaded second must
// leave the first one's settings alone.
TEST_F(ResourceEngineObjects, ASpriteAndAGroundSharingAnImageGetTheirOwnTextureSettingsInEitherOrder)
{
    for (const bool spriteFirst : {true, false}) {
        SCOPED_TRACE(spriteFirst ? "the sprite first" : "the ground first");
        // The sprite is kept out of the atlas so that its frame comes from the image file, the
        // same file the container's texture uses. Each round has a new sprite and file, so nothing
        // cached in the first round helps the second.
        auto image = container(1, {false});
        // The list still holds the sprite of the round before, so the newest is taken from its
        // end.
        const std::shared_ptr<VxModelSprite> sprite = sprites.back();
        writePng(sprite->imagePath(), 4, 4, testsupport::solidPixels(4, 4, 0, 128, 0, 255));
        // A ground takes its picture as its container's first texture.
        SpriteFrame* frame = spriteFirst ? sprite->spriteFrame() : nullptr;
        Texture2D* ground = image->textureAt(0);
        if (!spriteFirst) {
            frame = sprite->spriteFrame();
        }
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(ground, nullptr);
        // The ground tiles its picture; the sprite draws it once, clamped to
        // its edges so that its border does not take the opposite one's
        // colour.
        EXPECT_EQ(testsupport::textureParameter(ground, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(testsupport::textureParameter(ground, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(testsupport::textureParameter(frame->getTexture(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(testsupport::textureParameter(frame->getTexture(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        for (const Texture2D* texture : {ground, frame->getTexture()}) {
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        }
        // Asked again, each its own.
        EXPECT_EQ(image->textureAt(0), ground);
        EXPECT_EQ(sprite->spriteFrame(), frame);
    }
}

TEST_F(ResourceEngineObjects, AnImageFileThatIsNoPictureOrLargerThanDrawnIsToldSoAndNotDecoded)
{
    // A small valid picture from which the damaged ones below are cut.
    const std::string png = testsupport::encodePng(4, 4, testsupport::solidPixels(4, 4, 1, 2, 3, 255));
    // Only the signature and the header of a picture of 32768 x 1024: its
    // size is all that can be read of it.
    std::string headerOnly = png.substr(0, 33);
    // In a PNG, bytes 16 to 23 hold width and height, high byte first: 00 00 80 00 is 32768 and 00
    // 00 04 00 is 1024. The explicit length of 8 is needed because the text contains zero bytes,
    // which would otherwise end it at once.
    headerOnly.replace(16, 8, std::string("\0\0\x80\0\0\0\x04\0", 8));
    const std::string tooLarge = ", larger than the 16384 x 16384 the player draws: not decoded";
    struct Case {
        const char* what;
        std::string bytes;
        std::string told; // what the lines say of the file, after its name
    };
    // The size is checked before decoding, which separates two of these cases. The picture cut in
    // half has an acceptable size and fails as no picture, while the one with only a header is
    // refused for its size although it has no pixels at all. 16385 is the first side length
    // refused.
    const Case cases[] = {
        {"text", "not a picture at all", "is no picture"},
        {"a picture cut short", png.substr(0, png.size() / 2), "is no picture"},
        {"wider than drawn", testsupport::encodePng(16385, 1, testsupport::solidPixels(16385, 1, 1, 2, 3, 255)),
         "is a picture of 16385 x 1 pixels" + tooLarge},
        {"higher than drawn", testsupport::encodePng(1, 16385, testsupport::solidPixels(1, 16385, 1, 2, 3, 255)),
         "is a picture of 1 x 16385 pixels" + tooLarge},
        {"32768 x 1024, its header only", headerOnly, "is a picture of 32768 x 1024 pixels" + tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model per case means a new path, so no result from an earlier case can be found in
        // a cache.
        auto sprite = addNewModel<VxModelSprite>("Picture");
        writeFile(sprite->imagePath(), c.bytes);
        EXPECT_TRUE(logs("E: [VxModelSprite] no sprite frame named " + sprite->spriteFrameName() +
                             " in the atlases, and its image file " + sprite->imagePath() + " " + c.told,
                         [&] { EXPECT_EQ(sprite->createSprite(), nullptr); }));
        // As a ground's or a 3D model's texture.
        const std::string file = FileUtils::getInstance()->fullPathForFilename(sprite->imagePath());
        // The same fault is told here by the texture cache, which names the full path where the
        // sprite's own message has the model's relative one.
        EXPECT_TRUE(logs("[TextureCache] " + file + " " + c.told, [&] { EXPECT_EQ(sprite->texture(), nullptr); }));
    }

    // Up to 16384 a side, drawn; of more pixels than 4096 x 4096, told in
    // one line, whichever use reads the file first, and drawn too.
    struct Drawn {
        int width;
        int height;
        bool told;
        bool frameFirst; // the sprite's frame read before the texture
    };
    // The warning depends on the number of pixels, not on a side: 16384 x 1 passes quietly, while
    // 16384 x 1025 = 16793600 lies just above 4096 x 4096 = 16777216. Both orders of reading occur
    // with and without a warning.
    for (const Drawn& c : {Drawn{16384, 1, false, true}, Drawn{1, 16384, false, false}, Drawn{8192, 4096, true, true},
                           Drawn{16384, 1025, true, false}}) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size);
        auto sprite = addNewModel<VxModelSprite>("Picture");
        writeFile(sprite->imagePath(), testsupport::encodeSolidPng(c.width, c.height, 200, 40, 90, 255));
        const std::string file = FileUtils::getInstance()->fullPathForFilename(sprite->imagePath());
        SpriteFrame* frame = nullptr;
        Texture2D* texture = nullptr;
        // Both reads go into one capture, so comparing the whole log shows that the second read
        // adds no further line.
        const std::string log = logOf([&] {
            if (c.frameFirst) {
                frame = sprite->spriteFrame();
            }
            texture = sprite->texture();
            if (!c.frameFirst) {
                frame = sprite->spriteFrame();
            }
        });
        // At four bytes a pixel, a megabyte holds 262144 pixels: 8192 x 4096 gives 128 MB, and
        // 16384 x 1025 gives 64 after integer division. A picture that needs no warning must leave
        // the log entirely empty.
        EXPECT_EQ(log, c.told ? "W: [Image] " + file + " is a picture of " + size +
                                    " pixels, more than 4096 x 4096: it takes seconds to decode and " +
                                    std::to_string(c.width * c.height / 262144) + " MB to hold\n"
                              : "");
        EXPECT_NE(texture, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), Rect(0, 0, c.width, c.height));
        // Shown as a box of 400 x 200 in the window's middle.
        Sprite* shown = sprite->createSprite();
        ASSERT_NE(shown, nullptr);
        shown->setPosition(568, 320);
        // Scaling by 400 / width and 200 / height gives the same box for any size. Around (568,
        // 320) it covers 368 to 768 across and 220 to 420 upwards, so 760 is inside and 780
        // outside.
        shown->setScale(400.0f / c.width, 200.0f / c.height);
        scene->addChild(shown);
        render();
        expectPixels({{568, 320, Color4B(200, 40, 90, 255)},
                      {760, 410, Color4B(200, 40, 90, 255)},
                      {780, 320, Color4B(0, 0, 0, 255)}});
        // The large textures go before the next.
        shown->removeFromParent();
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(sprite->spriteFrameName());
        TextureCache::getInstance()->removeTextureForKey(file);
    }
}

TEST_F(ResourceEngineObjects, TextureTakesTheEffectBeforeTheImageAndSetsParametersOnlyOnNewLoads)
{
    struct Case {
        const char* what;
        bool effect;          // an effect file exists
        bool image;           // an image file exists
        const char* cached;   // a texture already cached under this path kind, or null
        const char* expected; // the path kind of the texture returned, or null
    };
    // An effect file wins whenever it exists, even over an image that is already cached. In that
    // case the effect is a new load and gets its parameters set, unlike the cases where the cached
    // texture itself is returned.
    const Case cases[] = {
        {"neither file", false, false, nullptr, nullptr},
        {"image only", false, true, nullptr, "image"},
        {"effect only", true, false, nullptr, "effect"},
        {"both files", true, true, nullptr, "effect"},
        {"image cached, effect on disk", true, true, "image", "effect"},
        {"image cached", false, true, "image", "image"},
        {"effect cached", true, true, "effect", "effect"},
        {"jpg image", false, true, nullptr, "image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sprite = addNewModel<VxModelSprite>("Picture");
        // This case is recognised by its label, so renaming it would silently turn it into a
        // second PNG case.
        if (std::string(c.what) == "jpg image") {
            static_cast<VxAttributeString*>(sprite->attribute("Format"))->setValue("jpg", true);
        }
        const std::vector<uint8_t> pixels = testsupport::solidPixels(4, 4, 9, 9, 9, 255);
        // The format is read when the helper is called, so Format has to be set before the first
        // write. Effect and image files are encoded alike.
        auto write = [&](const std::string& path) {
            writeFile(path, sprite->format() == "jpg" ? testsupport::encodeJpeg(4, 4, pixels)
                                                      : testsupport::encodePng(4, 4, pixels));
        };
        if (c.effect) {
            write(sprite->effectPath());
        }
        if (c.image) {
            write(sprite->imagePath());
        }
        Texture2D* cached = nullptr;
        if (c.cached) {
            // Loading through the cache directly needs the file on disk, so this comes after the
            // writes. The texture then has the cache's own parameters, which makes a later change
            // by the model visible.
            cached = TextureCache::getInstance()->addImage(std::string(c.cached) == "image" ? sprite->imagePath()
                                                                                            : sprite->effectPath());
            ASSERT_NE(cached, nullptr);
        }
        Texture2D* texture = sprite->texture();
        if (!c.expected) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        const std::string path = std::string(c.expected) == "image" ? sprite->imagePath() : sprite->effectPath();
        // The returned texture is the one cached under the expected path, which tells effect and
        // image apart even though their pixels are the same.
        EXPECT_EQ(texture, TextureCache::getInstance()->getTextureForKey(path));
        if (texture == cached) {
            // Untouched: the cache's own parameters.
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        } else {
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
            EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
        }
        // Asked again, the same texture.
        EXPECT_EQ(sprite->texture(), texture);
    }
}

// The index is not wrapped here: 2 and the largest unsigned value give null in a container of two.
// The first sprite has no file, so index 0 gives null too, without affecting index 1.
TEST_F(ResourceEngineObjects, AContainerTexturesItsSpritesByIndex)
{
    auto run = container(2, {false, false});
    writePng(sprites[1]->imagePath(), 4, 4, testsupport::solidPixels(4, 4, 1, 2, 3, 255));
    EXPECT_EQ(run->textureAt(0), nullptr);
    Texture2D* second = run->textureAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, sprites[1]->texture());
    EXPECT_EQ(run->textureAt(2), nullptr);
    EXPECT_EQ(run->textureAt(~0u), nullptr);
}

TEST_F(ResourceEngineObjects, EmptyContainersAndMissingFramesGiveNothing)
{
    auto empty = addNewModel<VxModelSpriteContainer>("Empty");
    // A container without sprites returns null and says so in the log, with a message of its own
    // for each of the two calls.
    EXPECT_TRUE(logs("VxBaseModelSpriteContainer::getSprite - no sprites are contained",
                     [&] { EXPECT_EQ(empty->getSprite(1.0f, true), nullptr); }));
    EXPECT_TRUE(logs("VxBaseModelSpriteContainer::getSpriteFrame - no sprites are contained",
                     [&] { EXPECT_EQ(empty->getSpriteFrame(0), nullptr); }));
    EXPECT_EQ(empty->textureAt(0), nullptr);

    // The first sprite has no frame: no sprite; a frameless index gives null quietly.
    auto run = container(2, {false, true});
    // getSprite starts from the first sprite, so one without a frame means no result, even though
    // the second sprite has one.
    EXPECT_TRUE(logs("VxBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite",
                     [&] { EXPECT_EQ(run->getSprite(1.0f, true), nullptr); }));
    // Index 2 wraps to the first of two sprites, which has no frame. The search is for the
    // container's name rather than an empty log, because the sprite model itself may log its
    // missing picture.
    EXPECT_EQ(logOf([&] { EXPECT_EQ(run->getSpriteFrame(2), nullptr); }).find("VxBaseModelSpriteContainer"),
              std::string::npos);
    // Index 3 wraps to 3 % 2 = 1, the sprite that has a frame.
    EXPECT_EQ(run->getSpriteFrame(3), sprites[1]->spriteFrame());
}

TEST_F(ResourceEngineObjects, GetSpriteFrameWrapsTheIndex)
{
    auto run = container(3);
    // Each row gives an index and the sprite expected for it, the index modulo 3. The largest
    // unsigned value is divisible by 3 and so gives 0; taken as a negative number it would not
    // serve as an index.
    const struct {
        unsigned int index;
        std::size_t sprite;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 2}, {4294967295u, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Without this check two null frames would compare equal and the case would pass for the
        // wrong reason.
        ASSERT_NE(sprites[c.sprite]->spriteFrame(), nullptr);
        EXPECT_EQ(run->getSpriteFrame(c.index), sprites[c.sprite]->spriteFrame());
    }
}

TEST_F(ResourceEngineObjects, OneSpriteStaysStill)
{
    auto still = container(1);
    Sprite* sprite = still->getSprite(1.0f, true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(sprites[0]->spriteFrame()));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A container of one has nothing to animate, so looping at normal speed still starts no
    // action.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // The caller's reference besides the pending autorelease.
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    // This returns the caller's reference; the other one goes when the autorelease is carried out.
    sprite->release();
}

TEST_F(ResourceEngineObjects, SeveralSpritesAnimateAtTheSpeedsGiven)
{
    // The delay per frame is 1/30 divided by both speeds, so 0.5 and 3 give 1/30 / 0.5 / 3 = 1/45.
    // If either speed is zero, or the animation speed is negative, the sprite stays still.
    struct Case {
        float speed;
        float animationSpeed;
        bool loop;
        float delay; // 0: no animation
    };
    const Case cases[] = {
        {2.0f, 1.0f, true, static_cast<float>(1.0 / 60.0)},
        {1.0f, 1.0f, false, static_cast<float>(1.0 / 30.0)},
        {0.5f, 3.0f, true, static_cast<float>(1.0 / 30.0 / 0.5 / 3.0)},
        {0.3f, 0.7f, false, static_cast<float>(1.0 / 30.0 / static_cast<double>(0.3f) / static_cast<double>(0.7f))},
        {0.0f, 1.0f, true, 0.0f},
        {1.0f, 0.0f, true, 0.0f},
        {1.0f, -2.0f, false, 0.0f},
    };
    // The middle sprite has no frame: the animation skips it.
    auto run = container(3, {true, false, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " x " << c.animationSpeed << (c.loop ? " loop" : " once"));
        // One factor is stored in the container and the other is passed to getSprite. The
        // container is reused, so the stored one is set anew for each case.
        static_cast<VxAttributeFloat*>(run->attribute("Animation Speed"))->setValue(c.animationSpeed, true);
        ASSERT_EQ(run->animationSpeed(), c.animationSpeed);
        Sprite* sprite = run->getSprite(c.speed, c.loop);
        ASSERT_NE(sprite, nullptr);
        Action* action = sprite->getActionByTag(VxModelSpriteContainer::kFrameAnimationTag);
        // A still sprite is returned all the same, with the caller's reference, so it has to be
        // released before moving on to the next case.
        if (c.delay == 0.0f) {
            EXPECT_EQ(sprite->getReferenceCount(), 2u);
            EXPECT_EQ(action, nullptr);
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
            sprite->release();
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(VxModelSpriteContainer::kFrameAnimationTag, 76);
        Animate* animate = nullptr;
        if (c.loop) {
            // Looping and playing once differ in the outer action alone; the Animate inside is
            // checked in the same way for both.
            auto* forever = dynamic_cast<RepeatForever*>(action);
            ASSERT_NE(forever, nullptr);
            animate = dynamic_cast<Animate*>(forever->getInnerAction());
        } else {
            auto* once = dynamic_cast<Repeat*>(action);
            ASSERT_NE(once, nullptr);
            // Two frames are left after the skipped one, so a single run lasts two delays: 2 x
            // 1/30 = 1/15 at normal speed.
            EXPECT_FLOAT_EQ(once->getDuration(), 2 * c.delay);
            animate = dynamic_cast<Animate*>(once->getInnerAction());
        }
        ASSERT_NE(animate, nullptr);
        Animation* animation = animate->getAnimation();
        // This comparison is exact, which is why the table computes in double and widens 0.3f and
        // 0.7f as floats: the literals 0.3 and 0.7 are different values and could round to another
        // result.
        EXPECT_EQ(animation->getDelayPerUnit(), c.delay);
        ASSERT_EQ(animation->getFrames().size(), 2u);
        EXPECT_EQ(animation->getFrames()[0].spriteFrame, sprites[0]->spriteFrame());
        EXPECT_EQ(animation->getFrames()[1].spriteFrame, sprites[2]->spriteFrame());
        // The animation and its frames belong to the running action, so the release waits until
        // they have been checked.
        sprite->release();
    }
}

TEST_F(ResourceEngineObjects, AnAnimationSpeedThatKeepsTheFirstImageStillAgainstItsValueIsToldOnce)
{
    // An infinite speed, one that is not a number and a negative one are each told; zero is
    // accepted as a way to hold the first image.
    const struct {
        float animationSpeed;
        bool told;
    } cases[] = {
        {std::numeric_limits<float>::infinity(), true},
        {std::numeric_limits<float>::quiet_NaN(), true},
        {-2.0f, true},
        // Endless frames: the first image stays, as the value says.
        {0.0f, false},
    };
    auto run = container(2);
    std::uint32_t id = 9200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animationSpeed);
        loadFloat(*run, "Animation Speed", c.animationSpeed);
        // Each case gets the next id, starting with 9201. The id is part of the message, so a line
        // left from another case would not match.
        run->setId(++id);
        const std::string line = "[VxBaseModelSpriteContainer] VxModelSpriteContainer " + std::to_string(id) +
                                 " \"Run\": \"Animation Speed\" is not a usable speed; the first image stays still\n";
        // The sprite is asked for twice: the first pass expects the line if the speed is one that
        // is told, the second expects an empty log. For speed zero both passes must be silent.
        for (const std::string& expected : {c.told ? line : std::string(), std::string()}) {
            Sprite* sprite = nullptr;
            EXPECT_EQ(logOf([&] { sprite = run->getSprite(1.0f, true); }), expected);
            ASSERT_NE(sprite, nullptr);
            // Told or not, a sprite is returned, and it runs no action.
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
            sprite->release();
        }
    }
}

TEST_F(ResourceEngineObjects, ALoopingSpriteShowsItsImagesInTurnInTheScene)
{
    // Red, green and blue for 1/60 s each, then red again.
    auto run = container(3);
    Sprite* sprite = run->getSprite(2.0f, true);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    sprite->setScale(4.0f);
    scene->addChild(sprite);
    // The scene took its own reference in addChild, so the caller's can go now while the sprite
    // remains valid for the steps below.
    sprite->release();
    // At speed 2 each image lasts 1/60 s. The steps add up to 0, 1.5, 2.5 and 3.5 sixtieths; with
    // a cycle of three, the last falls on red again. The half keeps each sample in the middle of
    // an image, away from the moment of change where rounding could decide.
    const struct {
        float dt;
        Color4B colour;
    } steps[] = {
        {0.0f, {255, 0, 0, 255}},
        {1.5f / 60.0f, {0, 255, 0, 255}},
        {1.0f / 60.0f, {0, 0, 255, 255}},
        {1.0f / 60.0f, {255, 0, 0, 255}},
    };
    for (const auto& step : steps) {
        // The action manager is moved on by hand with an exact step, so the result does not depend
        // on real time.
        Director::getInstance()->getActionManager()->update(step.dt);
        render();
        EXPECT_TRUE(pixelNear(100, 100, step.colour));
    }
}
