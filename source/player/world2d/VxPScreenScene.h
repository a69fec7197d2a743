#pragma once

#include "player/VxPScreen.h"

class VxPObjectButton;

// The screen of a running 2D world.
class VxPScreenScene : public VxPScreen {
public:
    // The 2D world being played: the running screen when it is a world
    // screen (a world's pause and game-over screens are its children), or
    // null.
    static VxPScreenScene* playing();

    bool isPaused() const { return m_paused; }

    // The pause button's action (a null button is the default pause): pauses
    // the world.
    virtual void onPauseButton(VxPObjectButton* button);

protected:
    explicit VxPScreenScene(const std::shared_ptr<VxModelScreen>& model);

private:
    bool m_paused = false;
};
