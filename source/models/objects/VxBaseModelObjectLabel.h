#pragma once

#include "engine/math/Size.h"
#include "models/objects/VxModelObject.h"

#include <cstdint>
#include <string>

namespace engine {
class LabelBMFont;
}
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSize;
class VxAttributeString;
class VxAttributeStringList;

// The generated base of the label object, one line of text: what it shows
// ("Action": "kCustomVector" the "Text", "kStartSceneName" the name of the
// screen navigator's destination section; score and counter texts are
// filled in by the interface), the score it reads ("World", "Score Type",
// "Amount"), its "Alignment", the decimal id of its "Font", "Tracking",
// "Stick To Edge", "Autohide" and its "Calculated Size" (100 x 100).
class VxBaseModelObjectLabel : public VxModelObject {
public:
    explicit VxBaseModelObjectLabel(const std::string& name);
    VxBaseModelObjectLabel(const VxBaseModelObjectLabel& source);

    // "Calculated Size" at any time.
    engine::Size contentSize(float time) const override;

    // "Font" read as an id; 0 when it holds none.
    std::uint32_t fontId() const;
    // "kCCTextAlignmentCenter" for a "kCustomVector" label, else "Alignment".
    std::string alignmentName() const;
    // 0 left, 1 centre (also for any unknown text), 2 right.
    std::int32_t alignmentKind() const;
    // A new label node of the font model with the id "Font" (exactly a font
    // model), anchored by the alignment and showing its text ("0" where the
    // interface fills it in later); null without such a font or when the
    // font cannot be loaded. Not autoreleased and without a parent: the
    // caller owns its one reference. Main thread only.
    engine::LabelBMFont* createLabel() const;

    std::string action() const;
    std::string world() const;
    std::string scoreType() const;
    std::string amount() const;
    std::string alignment() const;
    std::string text() const;
    std::string font() const;
    float tracking() const;
    bool stickToEdge() const;
    float autohide() const;
    engine::Size calculatedSize() const;

protected:
    VxAttributeStringList* m_action = nullptr;
    VxAttributeStringList* m_world = nullptr;
    VxAttributeStringList* m_scoreType = nullptr;
    VxAttributeStringList* m_amount = nullptr;
    VxAttributeStringList* m_alignment = nullptr;
    VxAttributeString* m_text = nullptr;
    VxAttributeStringList* m_font = nullptr;
    VxAttributeFloat* m_tracking = nullptr;
    VxAttributeBool* m_stickToEdge = nullptr;
    VxAttributeFloat* m_autohide = nullptr;
    VxAttributeSize* m_calculatedSize = nullptr;
};
