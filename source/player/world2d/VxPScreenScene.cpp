#include "player/world2d/VxPScreenScene.h"

#include "models/VxModelScreen.h"

VxPScreenScene::VxPScreenScene(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}

void VxPScreenScene::onPauseButton(VxPObjectButton*)
{
    m_paused = true;
}

VxPScreenScene* VxPScreenScene::playing()
{
    return dynamic_cast<VxPScreenScene*>(runningScreen());
}
