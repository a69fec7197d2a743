/*
 * Draws sprites off-screen and checks pixels at points worked out from position, scale and picture
 * size. Pictures and atlas lists are written to a test folder and loaded through the public Sprite
 * and SpriteFrameCache calls, so decoding, frame lookup and drawing are tested together. Loads
 * that must fail are checked by a null sprite or frame. Pixel coordinates have y pointing up,
 * while the pictures are painted with rows from the top.
 */
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Also the background of the rendered scene: a black pixel in these tests means that no sprite
// covers it.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kCyan(0, 255, 255, 255);

// A picture whose left half has one colour and right half another.
std::vector<uint8_t> halves(int width, int height, const Color4B& left, const Color4B& right)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division: with an odd width the middle column gets the right colour.
            const Color4B& c = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return pixels;
}

// Paints a rectangle of an RGBA picture (rows from the top).
void paint(std::vector<uint8_t>& pixels, int pictureWidth, int x, int y, int w, int h, const Color4B& c)
{
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            // Four bytes per pixel, row after row: in a 32-pixel-wide picture, (8, 0) starts at
            // byte 32 and (0, 8) at byte 1024. The rectangle must lie inside the picture, as
            // nothing is clipped here.
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * pictureWidth + col) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
}

class SpriteGLTest : public testsupport::Scene2DGLTest {};

} // namespace

TEST_F(SpriteGLTest, APictureShowsAtItsPositionScaleRotationAndOpacity)
{
    const std::string file = writePng("halves.png", 20, 10, halves(20, 10, kRed, kGreen));
    // The sprite is centred on its position, so the 20 × 10 picture at (100, 100) covers x 90 to
    // 110 and y 95 to 105. The black samples lie just outside those edges.
    Sprite* plain = Sprite::create(file);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(20, 10));
    plain->setPosition(100, 100);
    Sprite* scaled = Sprite::create(file);
    scaled->setPosition(300, 100);
    // Twice the size covers x 280 to 320 and y 90 to 110, so x 278 is still background.
    scaled->setScale(2.0f);
    Sprite* turned = Sprite::create(file);
    turned->setPosition(500, 100);
    // The turned sprite is 10 wide and 20 high, which puts x 492 outside and red above green.
    turned->setRotation(90.0f); // clockwise: the left half goes up
    Sprite* flipped = Sprite::create(file);
    flipped->setPosition(700, 100);
    // A negative scale mirrors the picture about its centre, so red ends up on the right.
    flipped->setScaleX(-1.0f);
    Sprite* faded = Sprite::create(file);
    faded->setPosition(900, 100);
    // Over the black background, an opacity of 128 leaves 255 × 128 / 255 = 128 of the colour.
    faded->setOpacity(128);
    for (Sprite* sprite : {plain, scaled, turned, flipped, faded}) {
        scene->addChild(sprite);
    }
    render();
    // plain, scaled, turned, flipped, faded
    expectPixels({{92, 97, kRed}, {108, 103, kGreen}, {88, 100, kBlack}, {100, 106, kBlack}});
    expectPixels({{282, 91, kRed}, {318, 109, kGreen}, {278, 100, kBlack}});
    expectPixels({{500, 108, kRed}, {500, 92, kGreen}, {492, 100, kBlack}});
    expectPixels({{692, 100, kGreen}, {708, 100, kRed}});
    expectPixels({{895, 100, Color4B(128, 0, 0, 255)}, {905, 100, Color4B(0, 128, 0, 255)}});
}

TEST_F(SpriteGLTest, ColourTintsAndTransparentPixelsLetTheBackgroundThrough)
{
    std::vector<uint8_t> pixels = halves(8, 8, Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 0));
    Sprite* sprite = Sprite::create(writePng("tint.png", 8, 8, pixels));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(40, 40);
    // With its anchor at the lower left, the sprite covers 40 to 72 on both axes. The opaque half
    // ends at x 56, so x 45 shows the tint and x 70 falls in the transparent half.
    sprite->setScale(4.0f);
    // The tint multiplies the picture's colour, so white pixels show exactly the colour set here.
    sprite->setColor(Color3B(0, 128, 255));
    scene->addChild(sprite);
    render();
    expectPixels({{45, 45, Color4B(0, 128, 255, 255)}, {70, 45, kBlack}});
}

TEST_F(SpriteGLTest, ASolidColourSpriteFromAOnePixelTexture)
{
    // The way the game's solid-colour sprites are made: an empty sprite, a
    // 1 × 1 texture of the colour, a texture rectangle of the wanted size.
    const unsigned char colour[4] = {0, 200, 100, 255};
    auto* texture = new Texture2D();
    // One pixel of data with a content size of 60 × 30: the content size is given separately from
    // the pixel size, which lets a rectangle of that size cover the whole texture.
    ASSERT_TRUE(texture->initWithData(colour, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(60, 30)));
    EXPECT_EQ(texture->getContentSize(), Size(60, 30));
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    sprite->setTexture(texture);
    // The sprite holds its own reference from setTexture on, so the one from new can be dropped
    // here, but not earlier.
    texture->release();
    // The rectangle gives the empty sprite its size. Centred on (200, 200) it covers x 170 to 230
    // and y 185 to 215, so the first two samples lie just inside opposite corners and x 232 just
    // outside.
    sprite->setTextureRect(Rect(0, 0, 60, 30));
    sprite->setPosition(200, 200);
    scene->addChild(sprite);
    // An empty sprite given only a rectangle is a white box.
    addBox(Color3B(255, 255, 255), 400, 200, 10);
    render();
    expectPixels({{172, 186, Color4B(0, 200, 100, 255)},
                  {228, 214, Color4B(0, 200, 100, 255)},
                  {232, 200, kBlack},
                  {400, 200, Color4B(255, 255, 255, 255)}});
}

TEST_F(SpriteGLTest, MissingFilesAndFramesGiveNoSprite)
{
    EXPECT_EQ(Sprite::create(folder.path() + "missing.png"), nullptr);
    // This file exists but cannot be decoded, which is a different failure from the missing file
    // above.
    writeFile("garbage.png", "not a picture");
    EXPECT_EQ(Sprite::create(folder.path() + "garbage.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("VxModelSprite_ID57"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteGLTest, FramesOfAnAtlasShowTrimmedAndRotatedPictures)
{
    // A 32 × 32 atlas: "plain" is red, "trimmed" a blue square cut from a
    // bigger picture, "rotated" an 8 × 4 picture (yellow left, cyan right)
    // stored a quarter turn clockwise.
    std::vector<uint8_t> pixels(32 * 32 * 4, 0);
    paint(pixels, 32, 0, 0, 8, 4, kRed);
    paint(pixels, 32, 8, 0, 4, 4, kBlue);
    // The rotated picture takes up 4 × 8 pixels here. Turned clockwise, its left half is on top,
    // so yellow fills rows 8 to 11 and cyan rows 12 to 15.
    paint(pixels, 32, 0, 8, 4, 4, kYellow);
    paint(pixels, 32, 0, 12, 4, 4, kCyan);
    writePng("atlas_ID7.png", 32, 32, pixels);
    // The frame of "rotated" gives the size before the turn, 8 × 4, although it occupies 4 × 8 in
    // the atlas. The texture is named relative to the list's own folder, where both files are
    // written.
    const char* plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>plain</key>
        <dict>
            <key>frame</key><string>{{0,0},{8,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{8,4}</string>
        </dict>
        <key>trimmed</key>
        <dict>
            <key>frame</key><string>{{8,0},{4,4}}</string>
            <key>offset</key><string>{2,-1}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{6,3},{4,4}}</string>
            <key>sourceSize</key><string>{12,8}</string>
        </dict>
        <key>rotated</key>
        <dict>
            <key>frame</key><string>{{0,8},{8,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{8,4}</string>
        </dict>
        <key>broken</key>
        <dict>
            <key>frame</key><string>{{0,8},{eight,4}}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>atlas_ID7.png</string>
    </dict>
</dict>
</plist>
)";
    writeFile("atlas_ID7.plist", plist);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(folder.path() + "atlas_ID7.plist");
    SpriteFrame* trimmedFrame = cache->getSpriteFrameByName("trimmed");
    ASSERT_NE(trimmedFrame, nullptr);
    EXPECT_EQ(trimmedFrame->getRect(), Rect(8, 0, 4, 4));
    // The offset runs from the centre of the full picture to the centre of the trimmed part, with
    // y up. The part starts at (6, 3) from the top left, so its centre is (8, 5), and the 12 × 8
    // picture's centre is (6, 4): 2 to the right and 1 down.
    EXPECT_EQ(trimmedFrame->getOffset(), Vec2(2, -1));
    EXPECT_EQ(trimmedFrame->getOriginalSize(), Size(12, 8));
    EXPECT_FALSE(trimmedFrame->isRotated());
    ASSERT_NE(cache->getSpriteFrameByName("rotated"), nullptr);
    EXPECT_TRUE(cache->getSpriteFrameByName("rotated")->isRotated());
    // A frame whose numbers cannot be read is left out by itself; the other frames of the list are
    // still added.
    EXPECT_EQ(cache->getSpriteFrameByName("broken"), nullptr);

    Sprite* plain = Sprite::createWithSpriteFrameName("plain");
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed");
    Sprite* rotated = Sprite::createWithSpriteFrameName("rotated");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(trimmed, nullptr);
    ASSERT_NE(rotated, nullptr);
    // The sprite takes the untrimmed size, so cutting away empty borders does not shift the
    // picture about its position.
    EXPECT_EQ(trimmed->getContentSize(), Size(12, 8));
    EXPECT_EQ(rotated->getContentSize(), Size(8, 4));
    plain->setPosition(100, 300);
    // Content 48 × 32 from (476, 284); the blue square 16 × 16 at (24, 4) in it.
    trimmed->setPosition(500, 300);
    rotated->setPosition(300, 300);
    for (Sprite* sprite : {plain, trimmed, rotated}) {
        sprite->setScale(4.0f);
        scene->addChild(sprite);
    }
    render();
    expectPixels({{90, 295, kRed}, {110, 305, kRed}, {102, 310, kBlack}});
    // The blue square covers x 500 to 516 and y 288 to 304. The two black samples are inside the
    // sprite's content but in the part that was trimmed away.
    expectPixels({{502, 290, kBlue}, {512, 300, kBlue}, {497, 296, kBlack}, {508, 286, kBlack}});
    // Drawing undoes the turn: yellow is on the left again, and the sprite is 32 wide and 16 high,
    // so y 310 is background.
    expectPixels({{288, 300, kYellow}, {312, 300, kCyan}, {300, 310, kBlack}});
}

TEST_F(SpriteGLTest, AtlasesThatCannotBeUsedAddNoFrames)
{
    writePng("atlas.png", 4, 4, testsupport::solidPixels(4, 4, 255, 255, 255, 255));
    // Builds a minimal list with one frame, "f", so that the lists differ only in the texture they
    // name.
    auto plistNaming = [](const std::string& texture) {
        return "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{0,0},{2,2}}"
               "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>" +
               texture + "</string></dict></dict></plist>";
    };
    writeFile("missing-texture.plist", plistNaming("nowhere.png"));
    writeFile("outside.plist", plistNaming("../atlas.png"));
    // The picture does exist at this path, so the list is turned down for naming an absolute path
    // and not for a missing file.
    writeFile("absolute.plist", plistNaming(folder.path() + "atlas.png"));
    writeFile("not-xml.plist", "{{0,0},{2,2}}");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name :
         {"missing.plist", "missing-texture.plist", "outside.plist", "absolute.plist", "not-xml.plist"}) {
        // The lists that must fail come before the good one: the cache is shared, and once "f" has
        // been added, the null check would no longer tell anything about them.
        cache->addSpriteFramesWithFile(folder.path() + name);
        EXPECT_EQ(cache->getSpriteFrameByName("f"), nullptr) << name;
    }
    // Without metadata the texture is the list's own name with ".png".
    writeFile("atlas.plist", "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key>"
                             "<string>{{1,1},{2,2}}</string></dict></dict></dict></plist>");
    cache->addSpriteFramesWithFile(folder.path() + "atlas.plist");
    ASSERT_NE(cache->getSpriteFrameByName("f"), nullptr);
    // The list has no source size, so the original size falls back to that of the frame, 2 × 2.
    EXPECT_EQ(cache->getSpriteFrameByName("f")->getOriginalSize(), Size(2, 2));
}

TEST_F(SpriteGLTest, GlobalZOrderDecidesWhichSpriteIsOnTop)
{
    const std::string red = writePng("red.png", 10, 10, testsupport::solidPixels(10, 10, 255, 0, 0, 255));
    const std::string green = writePng("green.png", 10, 10, testsupport::solidPixels(10, 10, 0, 255, 0, 255));
    // Visited first but drawn last.
    Sprite* top = Sprite::create(red);
    top->setGlobalZOrder(2.0f);
    Sprite* bottom = Sprite::create(green);
    bottom->setGlobalZOrder(1.0f);
    // Equal global Z: the later visit is on top.
    Sprite* first = Sprite::create(green);
    Sprite* second = Sprite::create(red);
    top->setPosition(100, 500);
    bottom->setPosition(104, 500);
    first->setPosition(200, 500);
    second->setPosition(204, 500);
    for (Sprite* sprite : {top, bottom, first, second}) {
        scene->addChild(sprite);
    }
    render();
    // The sprites are 10 wide and 4 apart. In the first pair x 102 lies in the overlap, where the
    // higher global Z shows red, and x 107 is covered by the green sprite alone. In the second
    // pair x 202 is the overlap and x 197 belongs to the green sprite alone.
    expectPixels({{102, 500, kRed}, {107, 500, kGreen}, {202, 500, kRed}, {197, 500, kGreen}});
}
