#pragma once

#include "engine/math/Size.h"
#include "engine/scene/Scene.h"

// The top-level engine scene of the screens the navigation controller
// opens: it smooths the frame time into a frame rate and, when the window
// size changes, re-fits its interface cameras and its 3D camera entities'
// cameras to the new size.
class VxScene : public engine::Scene {
public:
    // A new scene holding the current window size, autoreleased; null when
    // the engine's scene set-up fails.
    static VxScene* create();

    // Smooths the frame time (9 parts old, 1 part new) and updates the node.
    void update(float dt) override;

    float frameRate() const { return m_frameRate; }
    const engine::Size& windowSize() const { return m_windowSize; }

private:
    VxScene() = default;
    // Every orthographic interface camera (flag USER2) spans the window,
    // centred on the design area; every camera of a 3D camera entity (flag
    // USER1, under the entity's rig) applies its projection again.
    void refitCameras();

    engine::Size m_windowSize;
    float m_frameRate = 0.0f;
};
