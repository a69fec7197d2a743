/*
 * Adds the button settings to the image object: what a press does, its timing, sounds, keyboard
 * key and navigation link. The name constructor creates the attributes and sets their defaults and
 * limits. The copy constructor creates none; it points its members at the attributes the base copy
 * already holds, found by name. The getters then read the values through those members.
 */
#include "models/buttons/VxBaseModelObjectButton.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/attributes/VxAttributeSprite.h"

// The navigation link is named after the button, while the other attributes have fixed names. A
// fixed name here must match the one the copy constructor looks up.
VxBaseModelObjectButton::VxBaseModelObjectButton(const std::string& name)
    : VxModelObjectImage(name), m_action(new VxAttributeStringList("Action", this)),
      m_interval(new VxAttributeFloat("Interval", this)),
      m_hideForInterval(new VxAttributeBool("Hide For Interval", this)),
      m_backTo(new VxAttributeStringList("Back To", this)),
      m_backToWorld(new VxAttributeStringList("Back To World", this)),
      m_clickSound(new VxAttributeSound("Click Sound", this)),
      m_releaseSound(new VxAttributeSound("Release Sound", this)),
      m_blockTouch(new VxAttributeBool("Block Touch", this)), m_keyboardKey(new VxAttributeKey("Keyboard Key", this)),
      m_touchEmulation(new VxAttributeFloat("Touch Emulation", this)), m_navigationLink(new VxAttribute(name, this))
{
    // The pressed image goes directly after "Image", where "Autohide" was.
    m_imageSelected = new VxAttributeSprite("Image Selected", nullptr);
    // Created without a model, so that this call alone decides its place. The base constructor has
    // finished by now, which lets its "Autohide" attribute be looked up for the index.
    addAttribute(m_imageSelected, attributeIndex(attribute("Autohide")));
    m_navigationLink->setConnectionType(kConnectionOutput, true);
    // The link leads out of the button, to one target at a time.
    m_navigationLink->setAllowsMultipleConnections(false);
    // A new button blocks touches; a copy gets no defaults set and relies on what the base copy
    // brought.
    m_blockTouch->setValue(true, true);
    // The interval gets a lower limit only, while the touch emulation gets the range -1 to 1.
    m_interval->setMinimum(0.0f);
    m_touchEmulation->setMaximum(1.0f);
    m_touchEmulation->setMinimum(-1.0f);
}

// The base copy has to come first, since the lookups search this object's attributes. The link is
// looked up by the source link's own name because that name differs between buttons; a source
// without a link gives a copy without one.
VxBaseModelObjectButton::VxBaseModelObjectButton(const VxBaseModelObjectButton& source)
    : VxModelObjectImage(source), m_imageSelected(boundAttribute<VxAttributeSprite>(*this, "Image Selected")),
      m_action(boundAttribute<VxAttributeStringList>(*this, "Action")),
      m_interval(boundAttribute<VxAttributeFloat>(*this, "Interval")),
      m_hideForInterval(boundAttribute<VxAttributeBool>(*this, "Hide For Interval")),
      m_backTo(boundAttribute<VxAttributeStringList>(*this, "Back To")),
      m_backToWorld(boundAttribute<VxAttributeStringList>(*this, "Back To World")),
      m_clickSound(boundAttribute<VxAttributeSound>(*this, "Click Sound")),
      m_releaseSound(boundAttribute<VxAttributeSound>(*this, "Release Sound")),
      m_blockTouch(boundAttribute<VxAttributeBool>(*this, "Block Touch")),
      m_keyboardKey(boundAttribute<VxAttributeKey>(*this, "Keyboard Key")),
      m_touchEmulation(boundAttribute<VxAttributeFloat>(*this, "Touch Emulation")),
      m_navigationLink(source.m_navigationLink ? boundAttribute<VxAttribute>(*this, source.m_navigationLink->name())
                                               : nullptr)
{
}

std::shared_ptr<VxModelSpriteContainer> VxBaseModelObjectButton::imageSelected() const
{
    return valueOf(m_imageSelected);
}

// The attribute is a string list, but its value is read as a single string.
std::string VxBaseModelObjectButton::action() const
{
    return valueOf(m_action);
}

// The caller shares ownership of the sound model returned.
std::shared_ptr<VxModelSound> VxBaseModelObjectButton::clickSound() const
{
    return valueOf(m_clickSound);
}

std::shared_ptr<VxModelSound> VxBaseModelObjectButton::releaseSound() const
{
    return valueOf(m_releaseSound);
}

bool VxBaseModelObjectButton::blockTouch() const
{
    return valueOf(m_blockTouch);
}

std::int32_t VxBaseModelObjectButton::keyboardKey() const
{
    return valueOf(m_keyboardKey);
}
