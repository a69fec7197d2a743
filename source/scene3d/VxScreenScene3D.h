#pragma once

#include "engine/scene/Node.h"

#include <memory>

class VxModelScene;
class VxPScreenUi;

// The running 3D scene: a node of its top-level scene, built on a 3D scene
// model. It holds the scene's flags and its interface layer; the 3D content
// itself (entities, physics, drawing) is not set up yet, so the scene shows
// nothing but its interface layer.
class VxScreenScene3D : public engine::Node {
public:
    // The engine tag of the interface screen beside the 3D scene.
    static constexpr int kUiScreenTag = 666;

    // A new scene on the model (which may be empty), not yet initialised and
    // not autoreleased: its creator autoreleases it, adds it to its top-level
    // scene and then calls init.
    explicit VxScreenScene3D(const std::shared_ptr<VxModelScene>& model);

    bool init() override;

    // Pauses or resumes the scene.
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    // Makes the next update reopen the scene model.
    void restart() { m_restartRequested = true; }
    bool isRestartRequested() const { return m_restartRequested; }

    // Makes the screen the scene's interface layer: the previous one (tag
    // 666) and its camera leave the top-level scene, the screen's camera and
    // then the screen (tag 666, global z-order 1) join it. Nothing while the
    // scene has no parent.
    void attachUiScreen(VxPScreenUi* screen);

    // Records the game-over flag and hands the score to the platform services.
    void gameOver(bool over);
    bool isGameOver() const { return m_gameOver; }

    const std::shared_ptr<VxModelScene>& model() const { return m_model; }

private:
    std::shared_ptr<VxModelScene> m_model;
    bool m_paused = false;
    bool m_restartRequested = false;
    bool m_gameOver = false;
};
