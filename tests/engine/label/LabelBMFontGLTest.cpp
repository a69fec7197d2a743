#include "engine/label/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

// A font of two glyphs on a 32 × 16 page: "A" a 4 × 6 block drawn 1 right
// and 2 down of the pen, "B" a 6 × 6 block drawn 1 down; "A" then "B" come
// 1 closer; a blank only moves the pen.
class LabelBMFontGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<uint8_t> page(32 * 16 * 4, 0);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 14; ++x) {
                if (x < 4 || x >= 8) {
                    std::fill_n(page.begin() + (y * 32 + x) * 4, 4, uint8_t(255));
                }
            }
        }
        writePng("page.png", 32, 16, page);
        fnt = writeFile("font.fnt", "info face=\"Blocks\" size=10\n"
                                    "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
                                    "page id=0 file=\"page.png\"\n"
                                    "chars count=3\n"
                                    "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6\n"
                                    "char id=66 x=8 y=0 width=6 height=6 xoffset=0 yoffset=1 xadvance=7\n"
                                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5\n"
                                    "kernings count=1\n"
                                    "kerning first=65 second=66 amount=-1\n");
    }

    // A label anchored at its bottom left.
    LabelBMFont* label(const std::string& text, float x, float y, float width = 0.0f,
                       TextHAlignment alignment = TextHAlignment::LEFT)
    {
        LabelBMFont* l = LabelBMFont::create(text, fnt, width, alignment);
        EXPECT_NE(l, nullptr);
        if (l != nullptr) {
            l->setAnchorPoint(Vec2(0, 0));
            l->setPosition(x, y);
            scene->addChild(l);
        }
        return l;
    }

    std::string fnt;
};

} // namespace

TEST_F(LabelBMFontGLTest, GlyphsSitWhereTheFontPutsThem)
{
    LabelBMFont* ab = label("AB", 100, 100);
    ASSERT_NE(ab, nullptr);
    // 6 + (-1) + 7 wide, one line high.
    EXPECT_EQ(ab->getContentSize(), Size(12, 10));
    render();
    // "A": x 101..104, y 102..107.
    expectPixels({{101, 102, kWhite}, {104, 107, kWhite}, {100, 104, kBlack}, {102, 108, kBlack}, {102, 101, kBlack}});
    // "B": x 105..110, y 103..108.
    expectPixels({{105, 108, kWhite}, {110, 103, kWhite}, {110, 102, kBlack}, {111, 105, kBlack}});
}

TEST_F(LabelBMFontGLTest, LinesAreAlignedAndWrapped)
{
    // Two lines, 6 and 12 wide: the short one is centred over the long one.
    LabelBMFont* centred = label("A\nAB", 100, 200, 0.0f, TextHAlignment::CENTER);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getContentSize(), Size(12, 20));
    // Right-aligned in a width of 20: "A" ends at the right edge.
    LabelBMFont* right = label("A", 300, 200, 20.0f, TextHAlignment::RIGHT);
    ASSERT_NE(right, nullptr);
    // Wrapped at the blank: "A A A" in a width of 17 is "A A" over "A".
    LabelBMFont* wrapped = label("A A A", 500, 200, 17.0f);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getContentSize(), Size(17, 20));
    render();
    // The top line's "A" at x 104..107, y 212..217.
    expectPixels({{104, 212, kWhite}, {102, 214, kBlack}, {101, 202, kWhite}});
    // x 315..318.
    expectPixels({{315, 204, kWhite}, {301, 204, kBlack}});
    // Top line: "A" at 501 and 512 (pen 11); bottom line: "A" at 501.
    expectPixels({{512, 214, kWhite}, {501, 204, kWhite}, {512, 204, kBlack}});

    centred->setAlignment(TextHAlignment::LEFT);
    render();
    expectPixels({{101, 212, kWhite}, {104, 216, kWhite}, {107, 214, kBlack}});
}

TEST_F(LabelBMFontGLTest, GlyphsTakeTheLabelsColourOpacityAndTheirGlobalZ)
{
    LabelBMFont* text = label("B", 100, 300);
    ASSERT_NE(text, nullptr);
    text->setColor(Color3B(255, 0, 0));
    text->setOpacity(128);
    // A green sprite over the glyph, drawn below it by global Z.
    addBox(Color3B(0, 255, 0), 100, 300, 30)->setGlobalZOrder(1.0f);
    for (Node* child : text->getChildren()) {
        child->setGlobalZOrder(2.0f);
    }
    // The glyph child keeps its order when the text changes.
    text->setString("AB");
    render();
    expectPixels({{107, 305, Color4B(128, 127, 0, 255)}, {90, 305, Color4B(0, 255, 0, 255)}});
    EXPECT_EQ(text->getString(), "AB");
}

TEST_F(LabelBMFontGLTest, InitialisingFailsWithoutAUsableFont)
{
    auto* l = new LabelBMFont();
    EXPECT_FALSE(l->initWithString("0", folder.path() + "missing.fnt"));
    writeFile("no-page.fnt", "common lineHeight=10\npage id=0 file=\"missing.png\"\nchar id=48 width=1 height=1\n");
    EXPECT_FALSE(l->initWithString("0", folder.path() + "no-page.fnt"));
    EXPECT_TRUE(l->initWithString("0", fnt, 0.0f, TextHAlignment::LEFT, Vec2()));
    // Characters the font lacks are left out.
    EXPECT_EQ(l->getContentSize(), Size(0, 10));
    l->release();
}

TEST_F(LabelBMFontGLTest, ABlankBetweenWordsDrawsNothingAtAnyScale)
{
    // A page whose blank sits in a cell of its own, directly above a white
    // glyph and between two others, as glyph atlases are packed: drawn
    // scaled, the blank once showed a line of the glyph below it, and each
    // letter the edges of its neighbours.
    std::vector<uint8_t> page(32 * 32 * 4, 0);
    const auto fill = [&page](int left, int top, int width, int height) {
        for (int y = top; y < top + height; ++y) {
            std::fill_n(page.begin() + (y * 32 + left) * 4, width * 4, uint8_t(255));
        }
    };
    fill(0, 0, 8, 8);  // "A", left of the blank
    fill(16, 0, 8, 8); // "B", right of it
    fill(8, 8, 8, 8);  // "C", below it
    writePng("packed.png", 32, 32, page);
    const std::string packed = writeFile("packed.fnt", "common lineHeight=8 base=8 scaleW=32 scaleH=32 pages=1\n"
                                                       "page id=0 file=\"packed.png\"\n"
                                                       "chars count=4\n"
                                                       "char id=65 x=0 y=0 width=8 height=8 xadvance=8\n"
                                                       "char id=32 x=8 y=0 width=8 height=8 xadvance=8\n"
                                                       "char id=66 x=16 y=0 width=8 height=8 xadvance=8\n"
                                                       "char id=67 x=8 y=8 width=8 height=8 xadvance=8\n");
    const struct {
        float scale;
        float x, y;
    } cases[] = {{0.85f, 100, 100}, {2.5f, 100, 300}, {1.3f, 400, 100}};
    for (const auto& c : cases) {
        LabelBMFont* words = LabelBMFont::create("A B", packed);
        ASSERT_NE(words, nullptr);
        words->setAnchorPoint(Vec2(0, 0));
        words->setPosition(c.x, c.y);
        words->setScale(c.scale);
        scene->addChild(words);
    }
    render();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // The blank's cell, from the first word's end to the second's start,
        // all its height: black. One pixel is left at each side for the
        // words' own edges.
        const int left = static_cast<int>(c.x + 8 * c.scale) + 1, right = static_cast<int>(c.x + 16 * c.scale) - 1;
        const int bottom = static_cast<int>(c.y), top = static_cast<int>(c.y + 8 * c.scale);
        int drawn = 0;
        std::string first;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                if (!pixelNear(x, y, kBlack, 0)) {
                    first = drawn++ == 0 ? std::to_string(x) + ", " + std::to_string(y) : first;
                }
            }
        }
        EXPECT_EQ(drawn, 0) << "the blank draws, first at " << first;
        // The words themselves are drawn.
        EXPECT_TRUE(pixelNear(static_cast<int>(c.x + 4 * c.scale), static_cast<int>(c.y + 4 * c.scale), kWhite, 0));
        EXPECT_TRUE(pixelNear(static_cast<int>(c.x + 20 * c.scale), static_cast<int>(c.y + 4 * c.scale), kWhite, 0));
    }
}
