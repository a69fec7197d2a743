#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

// One glyph of a bitmap font: its rectangle in the page picture (pixels,
// origin at the top left), where to draw it from the pen position (x right,
// y down from the line's top) and how far the pen then moves.
struct BMFontDef {
    uint32_t charID = 0;
    Rect rect;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
};

// A bitmap font read from a BMFont text description (.fnt): "common" gives
// the line height and base, "page" the picture (one page, relative to the
// description), "char" the glyphs and "kerning" the pair adjustments.
class BMFontConfiguration : public Ref {
public:
    // The description of the file, read on its first use and kept; null (and
    // a log line) when the file is missing or is not a usable description.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Forgets every description read so far (the director does this when it ends).
    static void removeCachedConfigurations();

    BMFontConfiguration() = default;

    // Reads a description; the page picture is taken relative to `directory`
    // (which ends with '/' or is empty) and must lie inside it. False without
    // a line height, such a page or a glyph.
    bool initWithText(const std::string& text, const std::string& directory);

    int getCommonHeight() const { return _commonHeight; }
    int getBase() const { return _base; }
    // The page picture's path.
    const std::string& getAtlasName() const { return _atlasName; }
    // Null for a character the font does not have.
    const BMFontDef* getFontDef(uint32_t charID) const;
    // The pen adjustment between two characters (0 when none is given).
    int getKerningAmount(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return _fontDefs.size(); }

private:
    int _commonHeight = 0;
    int _base = 0;
    std::string _atlasName;
    std::unordered_map<uint32_t, BMFontDef> _fontDefs;
    std::unordered_map<uint64_t, int> _kerning;
};

} // namespace engine
