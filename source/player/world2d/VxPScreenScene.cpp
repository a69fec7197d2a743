#include "player/world2d/VxPScreenScene.h"

#include "models/VxModelScreen.h"
#include "player/VxPObjectButtonPurchase.h"
#include "player/VxScreenNavigator.h"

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
