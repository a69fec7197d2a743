/*
 * Checks how a text font description becomes line metrics, glyphs and kerning, and which
 * descriptions are refused. The parsing tests feed strings straight to initWithText(); the last
 * one goes through files and create(), which adds a cache in front of the loading.
 */
#include "engine/label/BMFontConfiguration.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using engine::BMFontConfiguration;
using engine::BMFontDef;
using engine::Rect;

namespace {

// Includes details that trip a simple parser: quoted values with a space, padded columns, CRLF
// line ends, negative offsets and a character code above 255.
const char* const kFont = "info face=\"Test Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\r\n"
                          "common lineHeight=18 base=14 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
                          "page id=0 file=\"pages/test font.png\"\r\n"
                          "chars count=2\r\n"
                          "char id=65   x=1 y=2 width=7 height=9 xoffset=-1 yoffset=3 xadvance=8 page=0 chnl=15\r\n"
                          "char id=8364 x=10 y=0 width=6 height=12 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\r\n"
                          "kernings count=1\r\n"
                          "kerning first=65 second=8364 amount=-2\r\n";

} // namespace

TEST(BMFontConfiguration, ReadsLineHeightPageGlyphsAndKerning)
{
    BMFontConfiguration font;
    ASSERT_TRUE(font.initWithText(kFont, "/fonts/"));
    EXPECT_EQ(font.getCommonHeight(), 18);
    EXPECT_EQ(font.getBase(), 14);
    // The page name is appended to the folder passed in, which therefore brings its own trailing
    // slash.
    EXPECT_EQ(font.getAtlasName(), "/fonts/pages/test font.png");
    EXPECT_EQ(font.getGlyphCount(), 2u);

    const BMFontDef* a = font.getFontDef('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(1, 2, 7, 9));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 3);
    EXPECT_EQ(a->xAdvance, 8);
    ASSERT_NE(font.getFontDef(8364), nullptr);
    EXPECT_EQ(font.getFontDef(8364)->rect, Rect(10, 0, 6, 12));
    // A character the font lacks gives null, so callers have to check before using the glyph.
    EXPECT_EQ(font.getFontDef('B'), nullptr);

    EXPECT_EQ(font.getKerningAmount('A', 8364), -2);
    // Kerning belongs to an ordered pair: the reversed pair has no entry and gives 0.
    EXPECT_EQ(font.getKerningAmount(8364, 'A'), 0);
}

TEST(BMFontConfiguration, RefusesDescriptionsItCannotDrawWith)
{
    const char* const cases[] = {
        "",
        "some text that is not a font",
        "common lineHeight=18\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n",     // no page
        "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n", // no line height
        "common lineHeight=18\npage id=0 file=\"a.png\"\n",                           // no glyph
        // pages outside the font's folder
        "common lineHeight=18\npage id=0 file=\"../a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n",
        "common lineHeight=18\npage id=0 file=\"/a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n",
    };
    for (const char* text : cases) {
        BMFontConfiguration font;
        // The cases have no names, so the text itself identifies a failure.
        EXPECT_FALSE(font.initWithText(text, "")) << text;
    }
}

TEST(BMFontConfiguration, CreateCachesByFileAndReportsMissingFiles)
{
    testsupport::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "font.fnt", kFont));
    // This file exists but has no line height, page or glyph, so create() must return null for bad
    // content as well as for a missing file.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "broken.fnt", "info face=x\n"));

    BMFontConfiguration* first = BMFontConfiguration::create(folder.path() + "font.fnt");
    ASSERT_NE(first, nullptr);
    // The page image was never written: loading the description only works out its path.
    EXPECT_EQ(first->getAtlasName(), folder.path() + "pages/test font.png");
    // The same pointer shows that the second call was answered from the cache.
    EXPECT_EQ(BMFontConfiguration::create(folder.path() + "font.fnt"), first);
    EXPECT_EQ(BMFontConfiguration::create(folder.path() + "broken.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::create(folder.path() + "missing.fnt"), nullptr);
    // The cache is not tied to this test, so its entries would otherwise outlive the temporary
    // folder's use.
    BMFontConfiguration::removeCachedConfigurations();
}
