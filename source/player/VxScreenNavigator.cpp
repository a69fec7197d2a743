/*
 * Answers which 2D world screen is running and which level section comes next, the latter from the
 * order of the model store.
 */
#include "player/VxScreenNavigator.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/scene/Scene.h"
#include "models/VxModelLevelSection.h"
#include "models/VxModelScene.h"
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
    // The cast also yields null when the child with tag 0 is of another type.
    return dynamic_cast<VxPScreenScene*>(m_runningScene->getChildByTag(0));
}

std::uint32_t VxScreenNavigator::nextSceneId(std::uint32_t id) const
{
    if (id == 0) {
        return 0;
    }
    std::shared_ptr<VxModelScene> scene;
    bool found = false;
    // One pass does both jobs: it finds the id, then looks for a later section of the same scene.
    // With sections 5 and 6 in scene A, 7 in B and 8 in A, the successor of 6 is 8.
    for (const std::shared_ptr<VxModelLevelSection>& section :
         VxModelController::getInstance()->getModelsOfClass<VxModelLevelSection>()) {
        if (!found) {
            if (section->id() == id) {
                found = true;
                scene = section->findParentOfClass<VxModelScene>();
                if (!scene) {
                    return 0;
                }
            }
        } else if (section->hasParent(scene.get())) {
            return section->id();
        }
    }
    return 0;
}
