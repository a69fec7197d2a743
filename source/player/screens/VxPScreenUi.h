#pragma once

#include "player/screens/VxPScreen.h"
#include "script/VxJsObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Scene;
} // namespace engine
class VxEntityCameraCc;
class VxEntityLightSunCc;
class VxModel;
class VxModelObjectEntityProxy;

// The screen of every menu, head-up display, pause and game-over screen,
// and of the loading screen, which polls the end of loading on every frame.
// It draws through its own orthographic camera, gives the buttons with a
// standard "Action" their behaviour, and lets scripts place and find 3D
// asset entities on it (entity proxies). Game scripts reach it through its
// twin of the class "Ui", made with the screen while a script host runs.
class VxPScreenUi : public VxPScreen, public VxJsObject {
public:
    // How an interface screen builds the node of an entity proxy and learns
    // that the proxy's entity has removed itself. The 3D asset entity
    // registers it; until then no proxy can be added.
    struct EntityProxyRow {
        // The proxy's node, autoreleased, its components started; or null.
        std::function<engine::Node*(const std::shared_ptr<VxModelObjectEntityProxy>&)> create;
        // Whether the proxy's entity reports itself removed.
        std::function<bool(engine::Node*)> isRemoved;
    };
    static void setEntityProxyRow(EntityProxyRow row);
    static const EntityProxyRow& entityProxyRow();

    // A new screen on the model (which may be empty), not yet initialised
    // and not autoreleased: its creator sets it up, autoreleases it and then
    // calls init.
    explicit VxPScreenUi(const std::shared_ptr<VxModelScreen>& model);
    ~VxPScreenUi() override;

    // A screen without a model (built from the screen navigator's current
    // screen name), initialised and autoreleased; null when init fails.
    static VxPScreenUi* create();
    // The 2D game flow's scene of one interface screen: a top-level scene
    // (which keeps the camera fitted to the window) holding the screen's
    // camera and the screen (tag 0), the screen showing the loading splash
    // when isStart; null when the screen is not created.
    static engine::Scene* createUiScene(bool isStart);

    // Sets up the interface camera, builds the screen, schedules its
    // per-frame update, binds the standard actions, shows the one of the
    // full-screen and windowed buttons that applies, starts the screen's
    // music (not on the start screen) and sets up the character-unlock
    // button.
    bool init() override;
    // Takes the entity proxies added since the last frame into the update,
    // drops those whose entity removed itself, and on the loading screen lets
    // the application delegate check whether the models have finished
    // loading.
    void update(float dt) override;
    // The platform services hear of the screen's model name on enter and exit.
    void onEnter() override;
    void onExit() override;
    // Opens the model that the button's navigation link leads to.
    void openNextScreen(const std::shared_ptr<VxModelObjectButton>& button) override;

    // Goes back to the previous screen after the close animation; ignored
    // while the screen is closing.
    virtual void keyBackClicked();
    // Shows the interface again, restarts its animations and its music.
    // (Not named resume: that is the engine node's resumption of its
    // scheduled callbacks, which entering the scene calls.)
    virtual void resumeScreen();

    // Marks the screen as the loading screen (with the splash picture).
    void setLoadingSplash(bool on);
    bool isLoadingScreen() const { return m_isLoadingScreen; }

    // Switches the input controller and every button of the screen on or
    // off (the 2D world's pause and game over).
    void setControlsEnabled(bool enabled);
    bool controlsEnabled() const { return m_controlsEnabled; }

    // After the close animation (ignored while closing): opens the model
    // through the navigation controller; when that opened a screen over a
    // running 3D scene, pauseOption 0 pauses the scene, 2 leaves it as it
    // is and any other value resumes it.
    void runActionAfterExit(const std::shared_ptr<VxModel>& model, int pauseOption);

    // Places an entity of the asset of that name (the first unit-actor
    // asset so named) on the screen, under the parent or the interface node;
    // it joins the update on the next frame. Null when there is no such
    // asset or entity proxies cannot be built yet.
    engine::Node* addEntityProxy(const std::string& assetName, engine::Node* parent);
    // The screen's nodes whose object model bears the name, in the order of
    // the registered objects.
    std::vector<engine::Node*> findObjectsByName(const std::string& name) const;

    // Unlocks one affordable locked character at random, paid from the
    // game-wide coin total, selects it and saves; tells the player there is
    // not enough currency when none is affordable.
    void unlockRandomCharacter(engine::Ref* sender);
    // The "kUnlockCharacter" button shows exactly when a locked character is
    // affordable.
    void refreshUnlockButton();

    // The orthographic camera that draws the screen (camera flag 4, depth
    // 100), centring the design area in the window; null before init.
    engine::Camera* uiCamera() const;
    // The camera entity holding that camera (on a camera model of its own,
    // without a scene). Whoever shows the screen adds it to the screen's
    // scene first.
    VxEntityCameraCc* uiCameraEntity() const { return m_uiCamera; }
    // The sun that lights the entity proxies (light mask 2), a child of the
    // screen; null before init.
    VxEntityLightSunCc* sun() const { return m_sun; }

private:
    // Runs the action after the close animation; nothing while closing.
    void afterExit(const std::function<void()>& action);
    // Goes back after the close animation, when there is a screen to go
    // back to.
    void goBack();
    void bindStandardActions();

    void onPauseButton(engine::Ref* sender);
    void onRestartButton(engine::Ref* sender);
    void onRestartCheckpointButton(engine::Ref* sender);
    void onBackButton(engine::Ref* sender);
    void onNoAction(engine::Ref* sender);
    void onCustomButton(engine::Ref* sender);
    void onResetButton(engine::Ref* sender);
    void onResetConfirmed(bool yes);
    void onShareButton(engine::Ref* sender);
    void onExitButton(engine::Ref* sender);
    void onActionButtonPress(engine::Ref* sender);
    void onActionButtonRelease(engine::Ref* sender);
    void onFullscreen(engine::Ref* sender);
    void onWindowed(engine::Ref* sender);

    bool m_isLoadingScreen = false;
    engine::MenuItem* m_gameServicesButton = nullptr;
    engine::MenuItem* m_windowedButton = nullptr;
    engine::MenuItem* m_fullscreenButton = nullptr;
    VxEntityCameraCc* m_uiCamera = nullptr;
    VxEntityLightSunCc* m_sun = nullptr;
    bool m_controlsEnabled = true;
    // Entity proxies added since the last update.
    std::vector<engine::Node*> m_pendingObjects;
};
