/*
 * Turns true signals into changes of game flow and drops false ones. The game-over path acts on
 * the scene of this component's container, while the menu path works from whatever scene and
 * interface screen the navigation controller currently shows. The menu path looks up the
 * navigation link for this component's model, takes its target and either hands it to the
 * interface screen to run after its exit or opens it directly.
 */
#include "behaviours/action/VxComponentEvent.h"

#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponent.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxScreenScene3D.h"

void VxComponentEvent::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (!value) {
        return;
    }
    if (isPort(port, "Game Over")) {
        gameOver();
    } else if (isPort(port, "Menu Jump")) {
        menuJump();
    }
}

void VxComponentEvent::gameOver()
{
    VxScreenScene3D* scene = containerScene();
    if (scene != nullptr && !scene->isGameOver()) {
        scene->gameOver(true);
    }
}

void VxComponentEvent::menuJump()
{
    VxNavigationController* navigation = VxNavigationController::getInstance();
    VxScreenScene3D* scene = navigation->scene3D();
    VxPScreenUi* screen = navigation->uiScreen();
    const std::shared_ptr<VxModel> self = model();
    VxBaseAttribute* link = nullptr;
    // The scene's link wins; the interface screen is asked just when the scene is absent, has no
    // model or holds no link for this event.
    if (scene != nullptr && scene->model()) {
        link = scene->model()->navAttributeFor(self);
    }
    if (link == nullptr && screen != nullptr && screen->model()) {
        link = screen->model()->navAttributeFor(self);
    }
    // Only the first connection of the link is followed. An unlinked event, or a link without a
    // target model, leaves navigation untouched.
    if (link == nullptr || link->connections().empty() || link->connections().front()->model() == nullptr) {
        return;
    }
    // The shared pointer keeps the target model alive through the navigation call below.
    const std::shared_ptr<VxModel> target = link->connections().front()->model()->sharedFromThis();
    if (!target) {
        return;
    }
    const bool pause = boolSetting("Pause Current World");
    // With an interface screen up, the jump waits for that screen's exit, and the direct open and
    // the pause below are skipped.
    if (screen != nullptr) {
        screen->runActionAfterExit(target, pause ? 0 : 1);
        return;
    }
    navigation->open(target);
    // Still the current scene: the target was a screen laid over it.
    if (scene != nullptr && navigation->scene3D() == scene) {
        scene->setPaused(pause);
    }
}
