/*
 * Creates scenes that follow the window size and derive a smoothed frame rate from the time
 * between updates.
 */
#include "player/VxScene.h"

#include "engine/director/Director.h"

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

void VxScene::update(float dt)
{
    const engine::Size windowSize = engine::Director::getInstance()->getWinSize();
    if (!windowSize.equals(m_windowSize)) {
        m_windowSize = windowSize;
    }
    // Each frame counts for a tenth: from 0.016 s, one frame of 0.116 s gives 0.026 s, about 38
    // frames per second.
    s_smoothedFrameTime = s_smoothedFrameTime * 0.9f + dt * 0.1f;
    m_frameRate = 1.0f / s_smoothedFrameTime;
    engine::Scene::update(dt);
}
