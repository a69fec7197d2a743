#include "player/world2d/VxPScreenScene.h"

#include "engine/director/Director.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "models/VxModelScreen.h"
#include "player/VxPObjectButtonPurchase.h"
#include "player/VxScreenNavigator.h"
#include "player/world2d/VxPObjectAssetMirror.h"

#include <algorithm>

VxPScreenScene::VxPScreenScene(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}

void VxPScreenScene::onPauseButton(VxPObjectButton*)
{
    m_paused = true;
}

VxPScreenScene* VxPScreenScene::playing()
{
    return dynamic_cast<VxPScreenScene*>(runningScreen());
}

void VxPScreenScene::onRestartButton(engine::Ref*)
{
    VxPObjectButtonPurchase::rearmPerGamePurchases();
    VxScreenNavigator::clearSwitchStates();
}

void VxPScreenScene::restart(int mode)
{
    if (mode == 0) {
        return;
    }
    const bool takeBack = (mode & 2) != 0 && m_model;
    if (takeBack) {
        VxPObjectButtonPurchase::rearmPerGamePurchases();
    }
}

void VxPScreenScene::addMirror(VxPObjectAssetMirror* mirror)
{
    if (mirror)
        m_mirrors.push_back(mirror);
}

void VxPScreenScene::removeMirror(VxPObjectAssetMirror* mirror)
{
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}

void VxPScreenScene::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                           std::uint32_t parentFlags)
{
    VxPScreen::visit(renderer, parentTransform, parentFlags);
    // The interface screen is handed over once the world screen holds one.
    captureMirrors(nullptr);
}

void VxPScreenScene::captureMirrors(engine::Node* interfaceScreen)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (m_capturingMirrors || m_mirrors.empty() || !scene)
        return;
    m_capturingMirrors = true;
    // A mirror destroyed during a capture leaves the list: walk a copy.
    const std::vector<VxPObjectAssetMirror*> mirrors = m_mirrors;
    for (VxPObjectAssetMirror* mirror : mirrors) {
        if (std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end())
            continue;
        const bool interfaceVisible = interfaceScreen && interfaceScreen->isVisible();
        if (interfaceScreen)
            interfaceScreen->setVisible(false);
        mirror->beginCapture();
        // A mirror without a texture (scaled to nothing) captures nothing:
        // the scene is not drawn twice into the window.
        if (mirror->renderTexture() && mirror->renderTexture()->isCapturing())
            scene->visit();
        mirror->endCapture();
        if (interfaceScreen)
            interfaceScreen->setVisible(interfaceVisible);
    }
    m_capturingMirrors = false;
}
