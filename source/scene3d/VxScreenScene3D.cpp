#include "scene3d/VxScreenScene3D.h"

#include "core/VxLog.h"
#include "engine/scene/Camera.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxServices.h"

VxScreenScene3D::VxScreenScene3D(const std::shared_ptr<VxModelScene>& model) : m_model(model) {}

bool VxScreenScene3D::init()
{
    // The scene is the game flow's world now, its "UI" screen the stack.
    if (m_model) {
        VxScreenNavigator::getInstance()->resetFrom(m_model->name());
    }
    return engine::Node::init();
}

void VxScreenScene3D::attachUiScreen(VxPScreenUi* screen)
{
    engine::Node* parent = getParent();
    if (parent == nullptr || screen == nullptr) {
        return;
    }
    if (auto* previous = dynamic_cast<VxPScreenUi*>(parent->getChildByTag(kUiScreenTag))) {
        if (engine::Camera* camera = previous->uiCamera()) {
            camera->removeFromParent();
        }
        previous->removeFromParent();
    }
    if (engine::Camera* camera = screen->uiCamera()) {
        parent->addChild(camera);
    }
    parent->addChild(screen, 0, kUiScreenTag);
    screen->setGlobalZOrder(1.0f);
}

void VxScreenScene3D::gameOver(bool over)
{
    log("GAME OVER from World3d");
    m_gameOver = over;
    VxServices::getInstance()->submitScore();
}
