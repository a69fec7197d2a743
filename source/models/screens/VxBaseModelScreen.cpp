/*
 * Sets up a screen's attributes and keeps its object list, navigation links and banner counter.
 * The child hooks maintain the object list alongside the base's child list, and object queries are
 * answered from it without a walk over all the children. Navigation links are packed, unpacked and
 * copied after the base step, against the attributes that step has provided. The banner decision
 * combines the purchase state, a running count and two attributes, and changes the count as it
 * goes, so it is no plain query.
 */
#include "models/screens/VxBaseModelScreen.h"
#include "models/screens/VxNavigationLinks.h"

#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/VxPlayerHooks.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/objects/VxModelObject.h"

#include <algorithm>
#include <map>

// The names given here are also the lookup keys of the copy constructor below, so both lists must
// be kept in step.
VxBaseModelScreen::VxBaseModelScreen(const std::string& name)
    : VxModelCompound(name), m_load(new VxAttribute("Load", this)), m_key(new VxAttributeString("Key", this)),
      m_bannerAd(new VxAttributeStringList("Banner Ad", this)),
      m_enableBannerAd(new VxAttributeBool("Enable Banner Ad", this)),
      m_interstitialAd(new VxAttributeStringList("Interstitial Ad", this)),
      m_enableInterstitialAd(new VxAttributeBool("Enable Interstitial Ad", this)),
      m_bannerAdFrequency(new VxAttributeFloat("Banner Ad Freq.", this)),
      m_interstitialAdFrequency(new VxAttributeFloat("Interstitial Ad Freq.", this)),
      m_music(new VxAttributeSound("Music", this)), m_loopMusic(new VxAttributeBool("Loop Music", this)),
      m_stopBgmOnDeath(new VxAttributeBool("Stop BGM on Death", this)),
      m_backgroundScene(new VxAttributeStringList("Background Scene", this)),
      m_idleAnimationLoop(new VxAttributeBool("Idle Animation Loop", this)),
      m_openAnimationFrames(new VxAttributeInt("Open Animation Frames", this)),
      m_idleAnimationFrames(new VxAttributeInt("Idle Animation Frames", this)),
      m_closeAnimationFrames(new VxAttributeInt("Close Animation Frames", this)),
      m_muted(new VxAttributeBool("Muted", this))
{
    m_load->setConnectionType(kConnectionInput, true);
    // A frequency of 1 lets the very first counted request for a banner through, as
    // shouldShowBanner compares it with the count.
    m_bannerAdFrequency->setValue(1.0f, true);
    m_interstitialAdFrequency->setValue(1.0f, true);
    m_loopMusic->setValue(true, true);
    // The open and idle animations start at 40 frames; the close animation keeps the starting
    // value of its attribute class.
    m_openAnimationFrames->setValue(40, true);
    m_idleAnimationFrames->setValue(40, true);
}

// The attributes are looked up in the new screen after the base has been copied. The two show
// counts are plain members, so they are taken over by hand; the copy goes on counting where the
// source stood.
VxBaseModelScreen::VxBaseModelScreen(const VxBaseModelScreen& source)
    : VxModelCompound(source), m_load(boundAttribute<VxAttribute>(*this, "Load")),
      m_key(boundAttribute<VxAttributeString>(*this, "Key")),
      m_bannerAd(boundAttribute<VxAttributeStringList>(*this, "Banner Ad")),
      m_enableBannerAd(boundAttribute<VxAttributeBool>(*this, "Enable Banner Ad")),
      m_interstitialAd(boundAttribute<VxAttributeStringList>(*this, "Interstitial Ad")),
      m_enableInterstitialAd(boundAttribute<VxAttributeBool>(*this, "Enable Interstitial Ad")),
      m_bannerAdFrequency(boundAttribute<VxAttributeFloat>(*this, "Banner Ad Freq.")),
      m_interstitialAdFrequency(boundAttribute<VxAttributeFloat>(*this, "Interstitial Ad Freq.")),
      m_music(boundAttribute<VxAttributeSound>(*this, "Music")),
      m_loopMusic(boundAttribute<VxAttributeBool>(*this, "Loop Music")),
      m_stopBgmOnDeath(boundAttribute<VxAttributeBool>(*this, "Stop BGM on Death")),
      m_backgroundScene(boundAttribute<VxAttributeStringList>(*this, "Background Scene")),
      m_idleAnimationLoop(boundAttribute<VxAttributeBool>(*this, "Idle Animation Loop")),
      m_openAnimationFrames(boundAttribute<VxAttributeInt>(*this, "Open Animation Frames")),
      m_idleAnimationFrames(boundAttribute<VxAttributeInt>(*this, "Idle Animation Frames")),
      m_closeAnimationFrames(boundAttribute<VxAttributeInt>(*this, "Close Animation Frames")),
      m_muted(boundAttribute<VxAttributeBool>(*this, "Muted")), m_bannerShowCount(source.m_bannerShowCount),
      m_interstitialShowCount(source.m_interstitialShowCount)
{
    // Needs m_muted to be bound already. Inside a constructor the call reaches this class's
    // setMuted even when a derived class has its own.
    setMuted(source.muted());
    // Builds a map for the copy that refers to the copy's attributes, not to those of the source.
    copyNavigationLinks(source.m_navigationLinks, *this, m_navigationLinks);
}

void VxBaseModelScreen::collectKeys()
{
    VxModelCompound::collectKeys();
    addCollectedKeyName("navAttrs");
}

void VxBaseModelScreen::packAttributes(VxPackContext& context)
{
    VxModelCompound::packAttributes(context);
    packNavigationLinks(m_navigationLinks, context);
}

void VxBaseModelScreen::unpackAttributes(const VxPackContext& context)
{
    VxModelCompound::unpackAttributes(context);
    // Stored names are used unchanged here, unlike in the scene, which first puts a prefix before
    // names that lack it.
    unpackNavigationLinks(context, *this, m_navigationLinks, [](const std::string& name) { return name; });
}

void VxBaseModelScreen::childAdded(const std::shared_ptr<VxModel>& child)
{
    // The list is updated before the base is told, so whatever the base's handler sets off already
    // finds the new object in it. Removal and clearing below keep the same order.
    if (child && child->isKindOf(VxModelObject::staticTypeHash())) {
        // The objects are among the children: once full, room for as many
        // as the child list has room for, not a doubling at a time.
        if (m_objects.size() == m_objects.capacity()) {
            // With 4 of 4 places used and a child list with room for 10, this reserves 10. If the
            // child list has room for only 4, the second value gives 5, so the push below always
            // has a place.
            m_objects.reserve(std::max(children().capacity(), m_objects.size() + 1));
        }
        m_objects.push_back(child);
    }
    VxModelCompound::childAdded(child);
}

void VxBaseModelScreen::childRemoved(const std::shared_ptr<VxModel>& child)
{
    // Only objects are in the list, so another kind of child is not found and goes straight to the
    // base. Erasing keeps the remaining objects in order.
    auto found = std::find(m_objects.begin(), m_objects.end(), child);
    if (found != m_objects.end()) {
        m_objects.erase(found);
    }
    VxModelCompound::childRemoved(child);
}

void VxBaseModelScreen::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    m_objects.clear();
    VxModelCompound::childrenCleared(removedChildren);
}

bool VxBaseModelScreen::containsModel(const std::shared_ptr<VxModel>& model) const
{
    return hasChild(model, false);
}

std::vector<std::shared_ptr<VxModel>> VxBaseModelScreen::objectList() const
{
    // A fresh vector with its own shared pointers: it stays valid when the screen's children
    // change, but does not follow those changes.
    return {m_objects.begin(), m_objects.end()};
}

std::string VxBaseModelScreen::key() const
{
    return valueOf(m_key);
}

std::string VxBaseModelScreen::bannerAd() const
{
    return valueOf(m_bannerAd);
}

bool VxBaseModelScreen::enableBannerAd() const
{
    return valueOf(m_enableBannerAd);
}

std::string VxBaseModelScreen::interstitialAd() const
{
    return valueOf(m_interstitialAd);
}

bool VxBaseModelScreen::enableInterstitialAd() const
{
    return valueOf(m_enableInterstitialAd);
}

std::int32_t VxBaseModelScreen::bannerAdFrequency() const
{
    // Stored as a float but used as a count, so the fraction is dropped: 2.9 becomes 2.
    return wholeInt32(valueOf(m_bannerAdFrequency));
}

std::int32_t VxBaseModelScreen::interstitialAdFrequency() const
{
    return wholeInt32(valueOf(m_interstitialAdFrequency));
}

std::shared_ptr<VxModelSound> VxBaseModelScreen::music() const
{
    return valueOf(m_music);
}

bool VxBaseModelScreen::loopMusic() const
{
    return valueOf(m_loopMusic);
}

bool VxBaseModelScreen::stopBgmOnDeath() const
{
    return valueOf(m_stopBgmOnDeath);
}

std::string VxBaseModelScreen::backgroundScene() const
{
    return valueOf(m_backgroundScene);
}

bool VxBaseModelScreen::idleAnimationLoop() const
{
    return valueOf(m_idleAnimationLoop);
}

std::int32_t VxBaseModelScreen::openAnimationFrames() const
{
    return valueOf(m_openAnimationFrames);
}

std::int32_t VxBaseModelScreen::idleAnimationFrames() const
{
    return valueOf(m_idleAnimationFrames);
}

std::int32_t VxBaseModelScreen::closeAnimationFrames() const
{
    return valueOf(m_closeAnimationFrames);
}

bool VxBaseModelScreen::muted() const
{
    return valueOf(m_muted);
}

void VxBaseModelScreen::setMusic(const std::shared_ptr<VxModelSound>& sound)
{
    // Without a bound attribute the sound is ignored.
    if (m_music) {
        m_music->setValue(sound, false);
    }
}

void VxBaseModelScreen::setMuted(bool muted)
{
    if (m_muted) {
        m_muted->setValue(muted, false);
    }
}

// Each call counts as one request for a banner, so it should be asked once per occasion. Starting
// from a count of 0 with a frequency of 3, the first two calls return false and the third passes
// the check. The count is not reset here, so later calls pass it too.
bool VxBaseModelScreen::shouldShowBanner()
{
    // Asked first, so requests made after the purchase do not raise the count.
    if (VxPlayerHooks::instance().isRemoveAdsPurchased()) {
        return false;
    }
    ++m_bannerShowCount;
    if (bannerAdFrequency() > m_bannerShowCount) {
        return false;
    }
    // Checked after the count was raised: requests on a screen with banners disabled are still
    // counted, and enabling them later can show one at once.
    if (!enableBannerAd()) {
        return false;
    }
    // key() returns a temporary string, which lives until the end of this statement, long enough
    // for c_str().
    log("[VxBaseModelScreen] banner will show for: %s", key().c_str());
    return true;
}

VxBaseAttribute* VxBaseModelScreen::navAttributeFor(const std::shared_ptr<VxModel>& model) const
{
    return navigationLinkFor(m_navigationLinks, model);
}

// A member of the base model, defined here because the dynamic_cast needs the complete screen
// class. Models that are no screens give an empty list, so callers need not test the type first.
std::vector<std::shared_ptr<VxModel>> VxModel::screenObjectList() const
{
    if (const auto* screen = dynamic_cast<const VxBaseModelScreen*>(this)) {
        return screen->objectList();
    }
    return {};
}

void VxBaseModelScreen::collectFurtherHeldModels(std::vector<VxModel*>& models) const
{
    // Reports the references this list holds in addition to the base's child list. The raw
    // pointers are appended without passing on ownership.
    for (const std::shared_ptr<VxModel>& object : m_objects) {
        models.push_back(object.get());
    }
}
