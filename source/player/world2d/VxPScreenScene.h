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
    // The restart button's action: the purchases made once per play are on
    // offer again and every switch is on again. (The rest of the restart
    // comes with the world's flow.)
    void onRestartButton(engine::Ref* sender);
    // Restarts the play; mode 0 does nothing, bit 2 takes back the play's
    // gains, which puts the purchases made once per play on offer again.
    // (The rest of the restart comes with the world's flow.)
    void restart(int mode);

protected:
    explicit VxPScreenScene(const std::shared_ptr<VxModelScreen>& model);

private:
    bool m_paused = false;
};
