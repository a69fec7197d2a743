#pragma once

#include "engine/base/TextHAlignment.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace engine {

class BMFontConfiguration;
class Texture2D;

// A text drawn with a bitmap font (a BMFont text description and its page
// picture; both are cached after their first load). The text is UTF-8; '\n'
// starts a new line, characters the font lacks are left out. Lines are one
// font line height apart, aligned left, centred or right within the label's
// width: the given width, or without one the widest line. With a width,
// lines that would be wider wrap at their last blank (or at the last glyph
// that fits).
//
// The glyphs are drawn by one child node, which takes the label's colour and
// opacity (the label passes both on to its children) and has a global Z order
// of its own, kept when the text changes.
class LabelBMFont : public Node {
public:
    // Autoreleased; null when the font cannot be loaded.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.0f,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2());

    LabelBMFont();
    ~LabelBMFont() override;

    // False when the font description or its page picture cannot be loaded.
    // `imageOffset` moves every glyph's rectangle in the page picture (a font
    // packed into a bigger picture).
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0.0f,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2());

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    // 0: no width limit.
    void setWidth(float width);
    float getWidth() const { return _width; }
    const std::string& getFntFile() const { return _fntFile; }
    // The node that draws the glyphs (null before a successful init).
    Node* getGlyphNode() const;

private:
    // Lays the glyphs out again.
    void updateLabel();

    std::string _text;
    std::string _fntFile;
    float _width = 0.0f;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    Vec2 _imageOffset;
    BMFontConfiguration* _font = nullptr; // retained
    Texture2D* _page = nullptr;           // retained
    class GlyphBatch;
    GlyphBatch* _glyphs = nullptr; // a child
};

} // namespace engine
