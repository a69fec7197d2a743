/*
 * Lays out UTF-8 text with a bitmap font and draws it as one batch of textured quads.
 * initWithString fetches the shared font and page picture, creates the glyph child once and calls
 * updateLabel, which the setters also call when a value changes. updateLabel decodes the text,
 * wraps it into lines, builds a quad per visible glyph, shifts the lines for alignment, then hands
 * the quads to the child and has it colour them. The child borrows the page pointer that the label
 * retains, and submits the quads when drawn.
 */
#include "engine/label/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {

// The child that draws every glyph of the label as one batch of quads.
class LabelBMFont::GlyphBatch : public Node {
public:
    std::vector<V3F_C4B_T2F_Quad> quads; // in the label's space
    Texture2D* page = nullptr;           // the label holds it

    void draw(Renderer* renderer, const Mat4& transform, uint32_t) override
    {
        if (quads.empty() || page == nullptr) {
            return;
        }
        if (_programState == nullptr) {
            _programState = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
            if (_programState == nullptr) {
                return;
            }
            _programState->retain();
        }
        // Filled on every draw because updateLabel replaces the quad vector, which can change its
        // address and size.
        _command.init(_globalZOrder, page->getName(), _programState, quadBlendFunc(page->hasPremultipliedAlpha()),
                      quads.data(), quads.size(), transform);
        renderer->addCommand(&_command);
    }

    ~GlyphBatch() override
    {
        if (_programState != nullptr) {
            _programState->release();
        }
    }

    void updateColor() override
    {
        // updateLabel builds quads without a colour and therefore calls this after each swap. The
        // same premultiplied flag goes to quadBlendFunc in draw, so colour and blending agree.
        const Color4B color =
            quadColor(_displayedColor, _displayedOpacity, page != nullptr && page->hasPremultipliedAlpha());
        for (V3F_C4B_T2F_Quad& quad : quads) {
            quad.setColor(color);
        }
    }

private:
    GLProgramState* _programState = nullptr; // retained
    QuadCommand _command;
};

namespace {

// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. A sequence cut off by the end of the text is skipped byte by byte in
        // the same way.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: E2 82 AC has length 3 and mask 0x0F, and
        // code goes 0x2, 0x82, 0x20AC.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (valid) {
            out.push_back(code);
            i += length;
        } else {
            // Only the lead is skipped, so in E2 41 42 the letters A and B still come out.
            ++i;
        }
    }
    return out;
}

} // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset)
{
    return initAndAutorelease(new LabelBMFont(), [&](LabelBMFont* label) {
        return label->initWithString(text, fntFile, width, alignment, imageOffset);
    });
}

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont()
{
    assignRetained(_font, nullptr);
    assignRetained(_page, nullptr);
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset)
{
    // Both loads come before any member is set, so a failure to load leaves the label's old font
    // and text in place.
    BMFontConfiguration* font = BMFontConfiguration::create(fntFile);
    if (font == nullptr) {
        return false;
    }
    Texture2D* page = TextureCache::getInstance()->addImage(font->getAtlasName());
    if (page == nullptr) {
        log("[LabelBMFont] page picture of %s not loaded: %s", fntFile.c_str(), font->getAtlasName().c_str());
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    assignRetained(_font, font);
    assignRetained(_page, page);
    _fntFile = fntFile;
    _width = width;
    _alignment = alignment;
    _imageOffset = imageOffset;
    _text = text;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // A repeated init reuses the child, which keeps its global Z order. After addChild the parent
    // holds it, so the reference from new is given up and _glyphs is a borrowed pointer.
    if (_glyphs == nullptr) {
        _glyphs = new GlyphBatch();
        addChild(_glyphs);
        _glyphs->release();
    }
    _glyphs->page = page;
    updateLabel();
    return true;
}

Node* LabelBMFont::getGlyphNode() const
{
    return _glyphs;
}

void LabelBMFont::setString(const std::string& text)
{
    if (text != _text) {
        _text = text;
        updateLabel();
    }
}

void LabelBMFont::setAlignment(TextHAlignment alignment)
{
    if (alignment != _alignment) {
        _alignment = alignment;
        updateLabel();
    }
}

void LabelBMFont::setWidth(float width)
{
    if (width != _width) {
        _width = width;
        updateLabel();
    }
}

void LabelBMFont::updateLabel()
{
    if (_font == nullptr || _glyphs == nullptr) {
        return;
    }
    const BMFontConfiguration& font = *_font;
    // previous is 0 at the start of a line, so the first glyph gets no adjustment.
    auto kerning = [&font](uint32_t previous, uint32_t current) {
        return previous == 0 ? 0.0f : static_cast<float>(font.getKerningAmount(previous, current));
    };

    // Lines: split at '\n', then wrapped to the width.
    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> paragraph;
    std::vector<uint32_t> text = decodeUtf8(_text);
    // The added newline closes the last paragraph in the loop below. Empty text thus yields one
    // empty line and a height of one line.
    text.push_back('\n');
    for (uint32_t c : text) {
        if (c != '\n') {
            paragraph.push_back(c);
            continue;
        }
        size_t start = 0;
        for (;;) {
            size_t end = start;
            size_t lastBlank = std::string::npos;
            float pen = 0.0f;
            uint32_t previous = 0;
            bool overflow = false;
            for (; end < paragraph.size(); ++end) {
                const BMFontDef* def = font.getFontDef(paragraph[end]);
                if (def == nullptr) {
                    // A character the font lacks leaves previous alone, so its neighbours kern as
                    // a pair, just as in the drawing pass.
                    continue;
                }
                const float x = pen + kerning(previous, paragraph[end]);
                // A glyph's picture can reach past its advance: with advance 10, offset 1 and
                // width 12 the right edge lies 13 past x.
                const float right =
                    x + std::max(static_cast<float>(def->xAdvance), def->xOffset + def->rect.size.width);
                // A blank never overflows: the line breaks there when the next word does.
                if (paragraph[end] == ' ') {
                    lastBlank = end;
                } else if (_width > 0.0f && end > start && right > _width) {
                    // The end > start condition makes a wrapped line take at least one character,
                    // so a very small width cannot loop forever.
                    overflow = true;
                    break;
                }
                pen = x + static_cast<float>(def->xAdvance);
                previous = paragraph[end];
            }
            // With 10-unit glyphs and width 50, "aaa bbb" overflows at index 5 (right edge 60) and
            // is cut at the blank at index 3; the next line starts at 4, dropping the blank.
            // Without a blank the cut is at the glyph that overflowed. A blank that opens the line
            // is not used, as it would leave an empty line.
            const size_t cut = overflow && lastBlank != std::string::npos && lastBlank > start ? lastBlank : end;
            lines.emplace_back(paragraph.begin() + static_cast<std::ptrdiff_t>(start),
                               paragraph.begin() + static_cast<std::ptrdiff_t>(cut));
            if (!overflow) {
                break;
            }
            start = cut == lastBlank ? cut + 1 : cut;
        }
        paragraph.clear();
    }

    // Glyph quads, lines from the top, then aligned.
    const float lineHeight = static_cast<float>(font.getCommonHeight());
    const float height = lineHeight * static_cast<float>(lines.size());
    const float pageWidth = static_cast<float>(std::max(_page->getPixelsWide(), 1));
    const float pageHeight = static_cast<float>(std::max(_page->getPixelsHigh(), 1));
    constexpr float kInset = 0.5f;
    std::vector<V3F_C4B_T2F_Quad> quads;
    std::vector<std::pair<size_t, float>> lineEnds; // first quad after the line, line width
    float widest = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        // y grows upward, so the first line's top is the full height: three lines of 20 have their
        // tops at 60, 40 and 20.
        const float top = height - lineHeight * static_cast<float>(i);
        float pen = 0.0f;
        uint32_t previous = 0;
        for (uint32_t c : lines[i]) {
            const BMFontDef* def = font.getFontDef(c);
            if (def == nullptr) {
                continue;
            }
            pen += kerning(previous, c);
            previous = c;
            const Rect& r = def->rect;
            const float left = pen + static_cast<float>(def->xOffset);
            const float glyphTop = top - static_cast<float>(def->yOffset);
            // Advanced before the size test, so a glyph with an empty rectangle still moves the
            // pen.
            pen += static_cast<float>(def->xAdvance);
            if (r.size.width <= 0.0f || r.size.height <= 0.0f) {
                continue; // a blank
            }
            // Half a page pixel inside the glyph's rectangle: a label drawn
            // at another scale than 1 samples the page between pixels, and
            // at the rectangle's own edges that would blend in the pixels of
            // the glyph beside or below it (a line under a blank, faint
            // edges around letters).
            const float u0 = (r.origin.x + _imageOffset.x + kInset) / pageWidth;
            const float u1 = (r.origin.x + _imageOffset.x + r.size.width - kInset) / pageWidth;
            // Page rows count downward, so v0 is the upper edge: y 20 and height 10 on a page 100
            // pixels high, without an offset, give 0.205 and 0.295.
            const float v0 = (r.origin.y + _imageOffset.y + kInset) / pageHeight;
            const float v1 = (r.origin.y + _imageOffset.y + r.size.height - kInset) / pageHeight;
            V3F_C4B_T2F_Quad quad;
            quad.bl.vertices = Vec3(left, glyphTop - r.size.height, 0.0f);
            quad.br.vertices = Vec3(left + r.size.width, glyphTop - r.size.height, 0.0f);
            quad.tl.vertices = Vec3(left, glyphTop, 0.0f);
            quad.tr.vertices = Vec3(left + r.size.width, glyphTop, 0.0f);
            quad.bl.u = u0, quad.bl.v = v1;
            quad.br.u = u1, quad.br.v = v1;
            quad.tl.u = u0, quad.tl.v = v0;
            quad.tr.u = u1, quad.tr.v = v0;
            quads.push_back(quad);
        }
        lineEnds.emplace_back(quads.size(), pen);
        widest = std::max(widest, pen);
    }
    const float width = _width > 0.0f ? _width : widest;
    size_t first = 0;
    for (const auto& [end, lineWidth] : lineEnds) {
        // For width 100 and a line of 60, centring shifts by 20 and right alignment by 40.
        const float shift = _alignment == TextHAlignment::LEFT     ? 0.0f
                            : _alignment == TextHAlignment::CENTER ? (width - lineWidth) / 2
                                                                   : width - lineWidth;
        for (size_t q = first; q < end; ++q) {
            for (V3F_C4B_T2F* corner : {&quads[q].bl, &quads[q].br, &quads[q].tl, &quads[q].tr}) {
                corner->vertices.x += shift;
            }
        }
        first = end;
    }

    _glyphs->quads = std::move(quads);
    _glyphs->updateColor();
    setContentSize(Size(width, height));
    _glyphs->setContentSize(Size(width, height));
}

} // namespace engine
