/*
 * Switches between interface screens, 3D scenes and 2D worlds. open picks the handling by the
 * model's type, and showScreen, openScene3D and openWorld retire what they replace before the new
 * content is shown. The controller owns one retain on the interface screen and one on the 3D
 * scene; retire moves that retain to a list emptied by a per-frame call, so a node whose own
 * handler caused the change is still alive when the handler returns. The stack holds models and
 * not nodes, so going back builds the screen anew.
 */
#include "player/screens/VxNavigationController.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelNode.h"
#include "core/VxPlayerHooks.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Camera.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxModelScreenStart.h"
#include "models/screens/VxNodeScene.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"

namespace {

// A random navigation node, a model below the player, opens what it picked
// through this hook.
[[maybe_unused]] const bool s_hooksInstalled = [] {
    // The initialiser runs for its side effect and the variable is not read. getInstance is called
    // inside the hook, so installing the hook does not yet make a navigator.
    VxPlayerHooks::instance().openModelHook = [](const std::shared_ptr<VxModel>& model) {
        return VxNavigationController::getInstance()->open(model);
    };
    return true;
}();

} // namespace

namespace {

VxNavigationController* s_instance = nullptr;

} // namespace

VxNavigationController* VxNavigationController::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new VxNavigationController();
    }
    return s_instance;
}

VxNavigationController* VxNavigationController::existingInstance()
{
    return s_instance;
}

void VxNavigationController::installInstance(VxNavigationController* instance)
{
    // Installing the present instance again must not delete it.
    if (instance == s_instance) {
        return;
    }
    // The pointer is switched before the delete, so code that asks for the navigator while the old
    // one is being destroyed gets the new one. The destructor then sees that s_instance is not
    // itself and leaves it alone.
    VxNavigationController* previous = s_instance;
    s_instance = instance;
    delete previous;
}

VxNavigationController::VxNavigationController()
{
    scheduleRelease();
}

void VxNavigationController::scheduleRelease()
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this)) {
        scheduler->schedulePerFrame([this](float) { releaseRetiredNodes(); }, this, 0, false);
    }
}

VxNavigationController::~VxNavigationController()
{
    // The scheduled call captures this, so it has to go before the object does. Nodes still
    // waiting in the list are then released here, since no later frame will do it.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    releaseRetiredNodes();
    if (m_uiScreen != nullptr) {
        m_uiScreen->release();
    }
    if (m_scene3D != nullptr) {
        // Cleared before the release, so that code run by the scene's destruction finds scene3D()
        // null and not a scene being destroyed.
        VxScreenScene3D* scene3D = m_scene3D;
        m_scene3D = nullptr;
        scene3D->release();
    }
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void VxNavigationController::releaseRetiredNodes()
{
    std::vector<engine::Node*> retired;
    // Releasing a node can run destructors that retire further nodes. Swapping the list out first
    // keeps this loop's iterators valid, and a node added meanwhile waits for the next call.
    retired.swap(m_retiredNodes);
    for (engine::Node* node : retired) {
        node->release();
    }
}

void VxNavigationController::firstRun()
{
    if (m_uiScreen != nullptr || m_scene3D != nullptr) {
        return;
    }
    auto* screen = new VxPScreenUi(VxModelController::getInstance()->firstModelOfClass<VxModelScreenStart>());
    screen->setLoadingSplash(true);
    screen->autorelease();
    // autorelease will give back the reference made by new; this retain is the controller's own,
    // dropped later through retire or in the destructor.
    screen->retain();
    m_uiScreen = screen;
    screen->init();
    runScreen(screen, true);
}

std::shared_ptr<VxModel> VxNavigationController::open(const std::shared_ptr<VxModel>& model)
{
    if (std::shared_ptr<VxModelScene> scene = modelCast<VxModelScene>(model)) {
        openScene3D(scene);
        return model;
    }
    if (std::shared_ptr<VxModelScreenScene> world = modelCast<VxModelScreenScene>(model)) {
        openWorld(world);
        return world;
    }
    // The first matching type wins, so a world node is entered here and does not reach the general
    // node case below. One whose screen is not a world returns null before anything is retired.
    if (std::shared_ptr<VxNodeScene> node = modelCast<VxNodeScene>(model)) {
        std::shared_ptr<VxModelScreenScene> world = modelCast<VxModelScreenScene>(node->screen());
        if (!world) {
            return nullptr;
        }
        openWorld(world);
        return world;
    }
    if (std::shared_ptr<VxModelScreen> screen = modelCast<VxModelScreen>(model)) {
        // The push is done here and not in showScreen, so that back can show a screen without
        // stacking it a second time.
        m_screenStack.push_back(screen);
        showScreen(screen);
        return model;
    }
    if (std::shared_ptr<VxModelNode> node = modelKindCast<VxModelNode>(model)) {
        return node->destination();
    }
    return nullptr;
}

void VxNavigationController::back()
{
    // With [A, B] on the stack, B is popped and A is shown; another call finds a single entry and
    // does nothing.
    if (m_screenStack.size() < 2) {
        return;
    }
    m_screenStack.pop_back();
    showScreen(m_screenStack.back());
}

void VxNavigationController::showScreen(const std::shared_ptr<VxModelScreen>& model)
{
    retireUiScreen();
    auto* screen = new VxPScreenUi(model);
    screen->autorelease();
    screen->retain();
    // Set before init, so that code called from init already finds the new screen through
    // uiScreen().
    m_uiScreen = screen;
    screen->init();
    if (m_scene3D != nullptr) {
        m_scene3D->attachUiScreen(screen);
    } else {
        runScreen(screen, false);
    }
    // A step of 0 runs the screen's update once straight away without adding any time.
    screen->update(0.0f);
}

void VxNavigationController::openScene3D(const std::shared_ptr<VxModelScene>& model)
{
    retireUiScreen();
    // Emptied so that back cannot lead from the new 3D scene to a screen opened before it;
    // openWorld, in contrast, keeps the stack.
    m_screenStack.clear();
    retireScene3D();
    log("[VxNavigationController] open 3D scene: %s", model ? model->name().c_str() : "");
    auto* scene3D = new VxScreenScene3D(model);
    scene3D->autorelease();
    scene3D->retain();
    m_scene3D = scene3D;
    VxScene* scene = VxScene::create();
    if (scene == nullptr) {
        return;
    }
    scene->scheduleUpdate();
    // Added to its parent first, so init runs with the node already in the scene.
    scene->addChild(scene3D);
    scene3D->init();
    engine::Director::getInstance()->replaceScene(scene);
}

void VxNavigationController::openWorld(const std::shared_ptr<VxModelScreenScene>& world)
{
    const std::string name = world->key();
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    // The world is entered before anything is retired, so the old screen and 3D scene are still
    // held by their members while the navigator switches.
    navigator->enterWorld(name);
    retireUiScreen();
    retireScene3D();
    if (engine::Scene* scene = navigator->runningScene()) {
        engine::Director::getInstance()->replaceScene(scene);
    }
    log("[VxNavigationController] open 2D world: %s", name.c_str());
}

void VxNavigationController::retireScene3D()
{
    retire(m_scene3D);
    m_scene3D = nullptr;
}

void VxNavigationController::retireUiScreen()
{
    retire(m_uiScreen);
    m_uiScreen = nullptr;
}

void VxNavigationController::retire(engine::Node* node)
{
    if (node == nullptr) {
        return;
    }
    // The list takes over the caller's retain, which is why both callers null their member right
    // after: releasing through the member as well would drop one reference too many.
    m_retiredNodes.push_back(node);
    node->unscheduleUpdate();
    // The director may have dropped every scheduled call since (it ends and
    // starts again); the retired nodes must still go a frame later.
    scheduleRelease();
}

void VxNavigationController::runScreen(VxPScreenUi* screen, bool first)
{
    VxScene* scene = VxScene::create();
    if (scene == nullptr) {
        return;
    }
    scene->scheduleUpdate();
    if (engine::Node* camera = screen->uiCameraEntity()) {
        scene->addChild(camera);
    }
    scene->addChild(screen, 0, 0);
    if (first) {
        // runWithScene starts the director on its very first scene, so only firstRun asks for it;
        // later screens replace the scene that is running.
        engine::Director::getInstance()->runWithScene(scene);
    } else {
        screen->setGlobalZOrder(1.0f);
        engine::Director::getInstance()->replaceScene(scene);
    }
}
