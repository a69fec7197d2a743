#include "player/VxScreenNavigator.h"

#include "engine/scene/Scene.h"
#include "player/world2d/VxPScreenScene.h"

VxScreenNavigator* VxScreenNavigator::getInstance()
{
    static VxScreenNavigator* instance = new VxScreenNavigator();
    return instance;
}

VxPScreenScene* VxScreenNavigator::screenScene() const
{
    if (m_worldName.empty() || m_runningScene == nullptr) {
        return nullptr;
    }
    return dynamic_cast<VxPScreenScene*>(m_runningScene->getChildByTag(0));
}
