#pragma once

#include "core/VxModelCompound.h"
#include "models/screens/VxNavigationLinks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeInt;
class VxAttributeSound;
class VxAttributeString;
class VxAttributeStringList;
class VxBaseAttribute;
class VxModelSound;

// The generated base of the screen model: its input port "Load", its name
// "Key", advertisement settings, background music, transition lengths in
// frames and "Muted". It keeps its object children in a list of their own,
// the number of times banners and interstitials were asked for, and the
// navigation link map: the id of a behaviour-component model that leads out
// of the screen to the screen's link attribute for it (stored as "navAttrs"
// in the attributes record).
class VxBaseModelScreen : public VxModelCompound {
public:
    explicit VxBaseModelScreen(const std::string& name);
    // Members bound again by name, "Muted" applied again, both counts
    // copied; the link map points at the copy's links of the same names, and
    // the object list fills as the children are copied.
    VxBaseModelScreen(const VxBaseModelScreen& source);

    void collectKeys() override;
    // The model's record, then "navAttrs" (id to the link's current name).
    void packAttributes(VxPackContext& context) override;
    // The model's record, then "navAttrs": each name is bound to the
    // screen's attribute of that name, or to a new single output made for
    // it; an id already in the map keeps its link. A value that is no map of
    // unsigned 32-bit numbers to texts throws msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;
    // Its objects' list.
    void collectFurtherHeldModels(std::vector<VxModel*>& models) const override;

    // Whether the model is a direct child of the screen.
    virtual bool containsModel(const std::shared_ptr<VxModel>& model) const;
    // A copy of the object children, in the order they were added.
    virtual std::vector<std::shared_ptr<VxModel>> objectList() const;

    std::string key() const;
    std::string bannerAd() const;
    bool enableBannerAd() const;
    std::string interstitialAd() const;
    bool enableInterstitialAd() const;
    // The frequencies cut toward zero.
    std::int32_t bannerAdFrequency() const;
    std::int32_t interstitialAdFrequency() const;
    std::shared_ptr<VxModelSound> music() const;
    bool loopMusic() const;
    bool stopBgmOnDeath() const;
    std::string backgroundScene() const;
    bool idleAnimationLoop() const;
    std::int32_t openAnimationFrames() const;
    std::int32_t idleAnimationFrames() const;
    std::int32_t closeAnimationFrames() const;
    bool muted() const;

    // Refers to another sound, notifying only when it differs.
    void setMusic(const std::shared_ptr<VxModelSound>& sound);
    // Stores the flag, notifying only when it changes.
    void setMuted(bool muted);

    // Asked once per show: false when the player bought the removal of
    // advertisements (the count stays); otherwise the count advances, and
    // the answer is true once it has reached the frequency and banners are
    // enabled (with a log line naming the "Key").
    bool shouldShowBanner();

    // The screen's link attribute for a model that leads out of it, or null.
    VxBaseAttribute* navAttributeFor(const std::shared_ptr<VxModel>& model) const;

    std::int32_t bannerShowCount() const { return m_bannerShowCount; }
    void setBannerShowCount(std::int32_t count) { m_bannerShowCount = count; }
    std::int32_t interstitialShowCount() const { return m_interstitialShowCount; }
    void setInterstitialShowCount(std::int32_t count) { m_interstitialShowCount = count; }

protected:
    VxAttribute* m_load = nullptr;
    VxAttributeString* m_key = nullptr;
    VxAttributeStringList* m_bannerAd = nullptr;
    VxAttributeBool* m_enableBannerAd = nullptr;
    VxAttributeStringList* m_interstitialAd = nullptr;
    VxAttributeBool* m_enableInterstitialAd = nullptr;
    VxAttributeFloat* m_bannerAdFrequency = nullptr;
    VxAttributeFloat* m_interstitialAdFrequency = nullptr;
    VxAttributeSound* m_music = nullptr;
    VxAttributeBool* m_loopMusic = nullptr;
    VxAttributeBool* m_stopBgmOnDeath = nullptr;
    VxAttributeStringList* m_backgroundScene = nullptr;
    VxAttributeBool* m_idleAnimationLoop = nullptr;
    VxAttributeInt* m_openAnimationFrames = nullptr;
    VxAttributeInt* m_idleAnimationFrames = nullptr;
    VxAttributeInt* m_closeAnimationFrames = nullptr;
    VxAttributeBool* m_muted = nullptr;

private:
    std::int32_t m_bannerShowCount = 0;
    std::int32_t m_interstitialShowCount = 0;
    // The links are owned by the screen as attributes.
    VxNavigationLinkMap m_navigationLinks;
    VxModelList m_objects;
};
