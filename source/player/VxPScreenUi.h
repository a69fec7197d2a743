#pragma once

#include "player/VxPScreen.h"

#include <memory>

namespace engine {
class Camera;
}

// The screen of every menu, head-up display, pause and game-over screen,
// and of the loading screen, which polls the end of loading on every frame.
class VxPScreenUi : public VxPScreen
{
  public:
    // A new screen on the model (which may be empty), not yet initialised
    // and not autoreleased: its creator sets it up, autoreleases it and then
    // calls init.
    explicit VxPScreenUi(const std::shared_ptr<VxModelScreen>& model);
    ~VxPScreenUi() override;

    // Sets up the interface camera, builds the screen and schedules its
    // per-frame update.
    bool init() override;
    // The loading screen also lets the application delegate check whether
    // the models have finished loading.
    void update(float dt) override;
    // The platform services hear of the screen's model name on enter and exit.
    void onEnter() override;
    void onExit() override;

    // Marks the screen as the loading screen (with the splash picture).
    void setLoadingSplash(bool on);
    bool isLoadingScreen() const { return m_isLoadingScreen; }

    // Switches the input controller and every button of the screen on or
    // off (the 2D world's pause and game over).
    void setControlsEnabled(bool enabled);
    bool controlsEnabled() const { return m_controlsEnabled; }
    // The back key: goes back after the close animation, unless the screen
    // is already closing.
    virtual void keyBackClicked();

    // The orthographic camera that draws the screen (camera flag 4, depth
    // 100), centring the design area in the window; null before init. Whoever
    // shows the screen adds it to the screen's scene first.
    engine::Camera* uiCamera() const { return m_uiCamera; }

  private:
    // Presses and releases of the "kInputControllerActionButton" buttons
    // reach the input controller.
    void bindInputControllerButtons();

    engine::Camera* m_uiCamera = nullptr;
    bool m_controlsEnabled = true;
    bool m_isLoadingScreen = false;
};
