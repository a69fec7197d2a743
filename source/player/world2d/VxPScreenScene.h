#pragma once

#include "player/VxPScreen.h"

#include <vector>

class VxPObjectButton;
class VxPObjectAssetMirror;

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

    // The mirrors the world renders into, in the order they were added (not
    // retained: a mirror leaves the list when it is destroyed).
    void addMirror(VxPObjectAssetMirror* mirror);
    void removeMirror(VxPObjectAssetMirror* mirror);
    const std::vector<VxPObjectAssetMirror*>& mirrors() const { return m_mirrors; }

    // The normal visit, then the mirrors' captures.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override;
    // Renders the running scene once more into every mirror, the interface
    // screen (when given) hidden meanwhile. The scene's visits during the
    // captures do not capture again.
    void captureMirrors(engine::Node* interfaceScreen);

protected:
    explicit VxPScreenScene(const std::shared_ptr<VxModelScreen>& model);

private:
    bool m_paused = false;
    std::vector<VxPObjectAssetMirror*> m_mirrors;
    bool m_capturingMirrors = false;
};
