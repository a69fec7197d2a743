/*
 * Each frame's update() compares the director's window size with the stored one, re-fits the
 * cameras when they differ, and folds the frame time into the shared running average. create()
 * stores the size before init() runs, so the first update() re-fits only if the window has changed
 * since then.
 */
#include "player/screens/VxScene.h"

#include "core/VxModelGeneralSettings.h"
#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "scene3d/entities/VxEntityCameraCc.h"

namespace {

// The smoothed frame time in seconds, shared by every scene.
float s_smoothedFrameTime = 0.016f;

} // namespace

VxScene* VxScene::create()
{
    return engine::Node::initAndAutorelease(new VxScene(), [](VxScene* scene) {
        scene->m_windowSize = engine::Director::getInstance()->getWinSize();
        return scene->init();
    });
}

void VxScene::refitCameras()
{
    const engine::Size design = VxModelGeneralSettings::shared()->designSize();
    // Half of what the window has beyond the design: 1200 over 1000 gives 100, so the camera spans
    // -100 to 1100 and its middle stays at 500.
    const float e = (m_windowSize.width - design.width) * 0.5f;
    const float f = (m_windowSize.height - design.height) * 0.5f;
    for (engine::Camera* camera : getCameras()) {
        // The interface cameras stay centred on the design area.
        if (camera->getCameraFlag() == engine::CameraFlag::USER2) {
            camera->initOrthographic(-e, m_windowSize.width - e, -f, m_windowSize.height - f, -1000.0f, 1000.0f);
        } else if (camera->getCameraFlag() == engine::CameraFlag::USER1) {
            // A 3D camera entity's camera (under its rig) refits its own
            // projection.
            engine::Node* rig = camera->getParent();
            if (auto* entity = dynamic_cast<VxEntityCameraCc*>(rig != nullptr ? rig->getParent() : nullptr)) {
                entity->applyProjection();
            }
        }
    }
}

void VxScene::update(float dt)
{
    const engine::Size windowSize = engine::Director::getInstance()->getWinSize();
    if (!windowSize.equals(m_windowSize)) {
        m_windowSize = windowSize;
        refitCameras();
    }
    // One frame of 0.116 s after a steady 0.016 s moves the average only to 0.026 s.
    s_smoothedFrameTime = s_smoothedFrameTime * 0.9f + dt * 0.1f;
    m_frameRate = 1.0f / s_smoothedFrameTime;
    engine::Scene::update(dt);
}
