/*
 * Holds the attributes of a text label and turns them into a label node. createLabel reads "Font"
 * as a model id, has that font make the node, anchors it by alignmentKind and then sets the text
 * that "Action" asks for. The other getters read one attribute each, except alignmentName, which
 * lets "Action" override the stored alignment. Both constructors must use the same attribute
 * names, since a copy finds its attributes by them.
 */
#include "models/objects/VxBaseModelObjectLabel.h"

#include "core/VxModelController.h"
#include "core/VxPlayerHooks.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/label/LabelBMFont.h"
#include "models/resources/VxModelFont.h"
#include "models/screens/VxModelLevelSection.h"

VxBaseModelObjectLabel::VxBaseModelObjectLabel(const std::string& name)
    : VxModelObject(name), m_action(new VxAttributeStringList("Action", this)),
      m_world(new VxAttributeStringList("World", this)), m_scoreType(new VxAttributeStringList("Score Type", this)),
      m_amount(new VxAttributeStringList("Amount", this)), m_alignment(new VxAttributeStringList("Alignment", this)),
      m_text(new VxAttributeString("Text", this)), m_font(new VxAttributeStringList("Font", this)),
      m_tracking(new VxAttributeFloat("Tracking", this)), m_stickToEdge(new VxAttributeBool("Stick To Edge", this)),
      m_autohide(new VxAttributeFloat("Autohide", this)), m_calculatedSize(new VxAttributeSize("Calculated Size", this))
{
    // value() gives write access to the stored size, so this default is written directly and
    // passes through no setValue call.
    m_calculatedSize->value() = engine::Size(100, 100);
}

// Each pointer is bound to this object's attribute after the base copy, not taken from the source,
// which would tie the two labels together.
VxBaseModelObjectLabel::VxBaseModelObjectLabel(const VxBaseModelObjectLabel& source)
    : VxModelObject(source), m_action(boundAttribute<VxAttributeStringList>(*this, "Action")),
      m_world(boundAttribute<VxAttributeStringList>(*this, "World")),
      m_scoreType(boundAttribute<VxAttributeStringList>(*this, "Score Type")),
      m_amount(boundAttribute<VxAttributeStringList>(*this, "Amount")),
      m_alignment(boundAttribute<VxAttributeStringList>(*this, "Alignment")),
      m_text(boundAttribute<VxAttributeString>(*this, "Text")),
      m_font(boundAttribute<VxAttributeStringList>(*this, "Font")),
      m_tracking(boundAttribute<VxAttributeFloat>(*this, "Tracking")),
      m_stickToEdge(boundAttribute<VxAttributeBool>(*this, "Stick To Edge")),
      m_autohide(boundAttribute<VxAttributeFloat>(*this, "Autohide")),
      m_calculatedSize(boundAttribute<VxAttributeSize>(*this, "Calculated Size"))
{
}

engine::Size VxBaseModelObjectLabel::contentSize(float) const
{
    return calculatedSize();
}

std::uint32_t VxBaseModelObjectLabel::fontId() const
{
    // The font is kept as text: "12" becomes the id 12, which createLabel looks up.
    return unsignedNumberFromText(valueOf(m_font));
}

std::string VxBaseModelObjectLabel::alignmentName() const
{
    // The stored alignment is ignored here but not changed. With "kCustomVector" and
    // "kCCTextAlignmentRight", this gives the centre name and alignmentKind gives 1, while
    // alignment() still returns the right-hand one.
    if (valueOf(m_action) == "kCustomVector") {
        return "kCCTextAlignmentCenter";
    }
    return valueOf(m_alignment);
}

// The result is also an index into the three anchors of createLabel, so a new kind needs an entry
// there, and the fallback has to stay within 0 to 2.
std::int32_t VxBaseModelObjectLabel::alignmentKind() const
{
    const std::string name = alignmentName();
    if (name == "kCCTextAlignmentLeft") {
        return 0;
    }
    if (name == "kCCTextAlignmentRight") {
        return 2;
    }
    return 1;
}

engine::LabelBMFont* VxBaseModelObjectLabel::createLabel() const
{
    VxModelController* store = VxModelController::getInstance();
    std::shared_ptr<VxModelFont> font = store->getModelAs<VxModelFont>(fontId());
    // Without a font nothing has been created yet, so there is nothing to release on this way out.
    if (!font) {
        return nullptr;
    }
    engine::LabelBMFont* label = font->createLabel();
    if (!label) {
        return nullptr;
    }
    // The order follows alignmentKind. A right-aligned label has kind 2 and so anchor x 1.0: its
    // right edge stays at the node's position and longer text grows to the left. The y anchor 0.5
    // centres it vertically in each case.
    static const float anchorX[] = {0.0f, 0.5f, 1.0f};
    label->setAnchorPoint(engine::Vec2(anchorX[alignmentKind()], 0.5f));
    // An action that matches neither branch leaves the node with the text the font gave it.
    const std::string shown = action();
    if (shown == "kCustomVector") {
        label->setString(text());
    } else if (shown == "kStartSceneName") {
        const std::uint32_t destination = VxPlayerHooks::instance().destinationSceneId();
        // Id 0 stands for no destination. In that case, or when the id leads to no section, the
        // font's initial text stays.
        if (destination != 0) {
            if (std::shared_ptr<VxModelLevelSection> section = store->getModelAs<VxModelLevelSection>(destination)) {
                // The name is copied into the node once. If the destination or its name changes
                // later, this label does not follow.
                label->setString(section->name());
            }
        }
    }
    return label;
}

std::string VxBaseModelObjectLabel::action() const
{
    return valueOf(m_action);
}

std::string VxBaseModelObjectLabel::world() const
{
    return valueOf(m_world);
}

std::string VxBaseModelObjectLabel::scoreType() const
{
    return valueOf(m_scoreType);
}

std::string VxBaseModelObjectLabel::amount() const
{
    return valueOf(m_amount);
}

std::string VxBaseModelObjectLabel::alignment() const
{
    return valueOf(m_alignment);
}

std::string VxBaseModelObjectLabel::text() const
{
    return valueOf(m_text);
}

std::string VxBaseModelObjectLabel::font() const
{
    return valueOf(m_font);
}

float VxBaseModelObjectLabel::tracking() const
{
    return valueOf(m_tracking);
}

bool VxBaseModelObjectLabel::stickToEdge() const
{
    return valueOf(m_stickToEdge);
}

float VxBaseModelObjectLabel::autohide() const
{
    return valueOf(m_autohide);
}

engine::Size VxBaseModelObjectLabel::calculatedSize() const
{
    return valueOf(m_calculatedSize);
}
