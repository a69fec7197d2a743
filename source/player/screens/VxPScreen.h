#pragma once

#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class MenuItem;
}
class VxModelAssetPowerup;
class VxPScreenScene;
class VxModelObject;
class VxModelObjectButton;
class VxModelScreen;
class VxSoundController;

// The order of a screen's object models: by id, then, for models without an
// id, by address. Keyboard focus walks the objects in this order.
struct VxObjectModelOrder {
    bool operator()(const std::shared_ptr<VxModelObject>& a, const std::shared_ptr<VxModelObject>& b) const;
};

// A running screen: an engine layer built from a screen model, one node per
// object and one menu per button under a node of its own. It runs the
// screen's three timed phases (0 enter, 1 idle, 2 exit, lengths in frames
// of 1/30 s), defers a button's action until the exit phase has played,
// starts the background music and moves a keyboard highlight between its
// buttons. The interface screen and the 2D world screen derive from it.
class VxPScreen : public engine::Layer {
public:
    using ObjectMap = std::map<std::shared_ptr<VxModelObject>, engine::Node*, VxObjectModelOrder>;

    ~VxPScreen() override;

    const std::shared_ptr<VxModelScreen>& model() const { return m_model; }

    bool init() override;
    void onEnter() override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override;
    void removeFromParent() override;
    // Advances the phase time, moves on from a finished enter phase or a
    // finished looping idle phase, and updates every object node.
    void update(float dt) override;

    // Builds the nodes of the screen model (found by key when the screen has
    // none) and enters phase 0.
    void buildFromModel(const std::string& key, bool buildObjects);
    // Enters the phase: every object plays its animation of that state from
    // its start.
    void setPhase(std::int32_t phase);
    // Runs the action at once without a close animation; else plays the
    // close animation (phase 2) and runs the action when it is over.
    void runAfterExit(const std::function<void()>& action);

    virtual void stopBackgroundMusic();
    // Starts the music of the screen's model, else that of the running 2D
    // world, else that of the main-menu screen.
    virtual void playBackgroundMusic();
    // Restarts the animation time of the phase and of every object.
    virtual void resetObjects();
    // Presses the highlighted button like a click.
    virtual void pressHighlightedButton();
    // Moves the highlight in a direction: 12 up, 13 down, 14 left, 15 right.
    virtual void highlightButton(int direction);
    // Highlights the button with the highest "Z Depth" (the last of equals).
    virtual void hilightDefaultButton();
    virtual void removeObject(const std::shared_ptr<VxModelObject>& model);
    // Hides the purchase buttons that remove ads, here and in the overlays.
    virtual void onRemoveAdsPurchased();
    // The parent as a 2D world screen, or null.
    virtual VxPScreenScene* parentScreenScene() const;
    // Stops the music and hides the banner.
    virtual void leaveScreen();
    // Takes this overlay away: the world under it resumes, or the screen
    // under it shows its interface and its ads again.
    virtual void closeOverlay();
    // A "kPowerupCoin" power-up adds its reward coins and points to the
    // game-wide scores (and to the running scene's while a 2D world runs),
    // then the progress is saved. Returns whether it was a coin. A 2D world
    // uses the power-up instead, above its character when asked.
    virtual bool collectCoin(const std::shared_ptr<VxModelAssetPowerup>& powerup, bool aboveCharacter = false);
    // Runs the button's navigation after the close animation; ignored while
    // the screen is closing.
    virtual void buttonActivated(engine::Ref* sender);
    // Opens what the button leads to; the screens that navigate override it.
    virtual void openNextScreen(const std::shared_ptr<VxModelObjectButton>& button);
    // No effect on this platform.
    virtual void openGameServices(engine::Ref* sender);
    virtual void restorePurchases(engine::Ref* sender);
    // The actions of the power-up and purchase buttons: use a power-up in a
    // running 2D world; buy by the button's purchase method.
    void onPowerupButton(engine::Ref* sender);
    void onPurchaseButton(engine::Ref* sender);
    // The first plain screen model whose "Key" is exactly the text, or empty.
    virtual std::shared_ptr<VxModelScreen> screenModelForKey(const std::string& key) const;

    // Asked when the application goes to the background: the next showing
    // of the screen skips its interstitial ad once.
    void requestPause() { m_pauseRequested = true; }
    bool isPauseRequested() const { return m_pauseRequested; }

    void setUiVisible(bool visible);
    // Logs the screen's key and hides the banner.
    void hideAds();
    // Counts one showing of the screen for its banner and interstitial ads,
    // nothing once ads have been removed by a purchase; an interstitial is
    // shown when its count reaches the frequency, unless the screen was just
    // paused.
    void showAds();
    // The screen model's banner decision; each question counts one show.
    virtual bool hasBannerAds();
    // Puts the child screen over this one, hiding this screen's interface.
    void showOverlay(VxPScreen* child);
    // Replaces the running scene by the scene (nothing for null), this
    // screen's callbacks unscheduled and its interface hidden first.
    void replaceScene(engine::Scene* scene);
    void hideUiChildren();

    // The menu items whose button model's "Action" is exactly the text.
    engine::MenuItem* findButtonByAction(const std::string& action) const;
    std::vector<engine::MenuItem*> findButtonsByAction(const std::string& action) const;
    void bindAction(const std::string& action, engine::Ref* target, engine::SEL_MenuHandler handler);
    void bindPressRelease(const std::string& action, engine::Ref* target, engine::SEL_MenuHandler press,
                          engine::SEL_MenuHandler release);

    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }
    engine::Node* uiNode() const { return m_uiNode; }
    const ObjectMap& registeredObjects() const { return m_registeredObjects; }
    const std::vector<engine::Node*>& updateList() const { return m_updateList; }
    VxSoundController* soundController() const { return m_soundController; }

protected:
    explicit VxPScreen(const std::shared_ptr<VxModelScreen>& model);

    // The button model of a menu item (through its user object), or empty.
    static std::shared_ptr<VxModelObjectButton> buttonModelOf(const engine::Node* node);
    // Called on entering: the screen of a top-level scene (its child with
    // tag 0) has the window cleared to black, whichever screen set another
    // colour before it; a screen shown over another, or as the interface of
    // a 3D scene, leaves the colour to the screen under it.
    void takeClearColour() const;
    // Every menu item under the interface node that has a button model.
    void forEachMenuButton(
        const std::function<void(engine::MenuItem*, const std::shared_ptr<VxModelObjectButton>&)>& visit) const;

    std::shared_ptr<VxModelScreen> m_model;
    ObjectMap m_registeredObjects;
    engine::Node* m_uiNode = nullptr;
    bool m_pauseRequested = false;
    VxSoundController* m_soundController = nullptr;
    std::vector<engine::Node*> m_updateList;
    std::int32_t m_phase = 0;
    float m_phaseTime = 0.0f;
    std::function<void()> m_pendingExitAction;

private:
    void runPendingExitAction(float dt);
    void registerObject(const std::shared_ptr<VxModelObject>& model, engine::Node* node);
    bool m_uiNodeAdded = false;
};

// The child with tag 0 of the running scene when it is a screen, or null.
VxPScreen* runningScreen();
