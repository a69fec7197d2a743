#pragma once

#include "engine/scene/Layer.h"

#include <memory>

class VxModelScreen;

// A running screen: an engine layer built from a screen model. The
// interface screen and the 2D world screen derive from it.
class VxPScreen : public engine::Layer {
public:
    ~VxPScreen() override;

    const std::shared_ptr<VxModelScreen>& model() const { return m_model; }

    // Starts the background music of the screen's model, else that of the
    // running 2D world, else that of the main-menu screen.
    virtual void playBackgroundMusic();

    // Asked when the application goes to the background: the next showing
    // of the screen skips its interstitial ad once.
    void requestPause() { m_pauseRequested = true; }
    bool isPauseRequested() const { return m_pauseRequested; }

protected:
    explicit VxPScreen(const std::shared_ptr<VxModelScreen>& model);

    std::shared_ptr<VxModelScreen> m_model;
    bool m_pauseRequested = false;
};
