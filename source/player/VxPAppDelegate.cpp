#include "player/VxPAppDelegate.h"

#include "core/VxArchiveReader.h"
#include "core/VxGameFolder.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/resources/VxModelAtlas.h"
#include "models/resources/VxModelFont.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreenStart.h"
#include "player/input/VxInputHandler.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxAnalyticsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxServices.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "script/VxScriptController.h"

#include <sys/time.h>

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <system_error>
#include <vector>

VxPAppDelegate::VxPAppDelegate() = default;

VxPAppDelegate::~VxPAppDelegate()
{
    stopLoadingThread();
    VxModelController* store = VxModelController::getInstance();
    if (store->loadStopFlag == &m_stopLoading) {
        store->loadStopFlag = nullptr;
    }
    VxPObjectAccelerometer::destroyInstance();
    eraseArchiveString(packagePassword);
}

VxPAppDelegate* VxPAppDelegate::getInstance()
{
    return dynamic_cast<VxPAppDelegate*>(engine::Application::getInstance());
}

bool VxPAppDelegate::applicationDidFinishLaunching()
{
    log("[VxPAppDelegate] game loading: start");
    VxRandom::seed(static_cast<std::uint32_t>(std::time(nullptr)));

    VxInputHandler::destroyInstance();
    VxInputHandler::getInstance();
    VxPSettingsController::destroyInstance();
    VxPSettingsController::getInstance()->setLanguage(VxServices::getInstance()->language());

    applyDesignResolution();
    VxEntityAssetCc::registerEntityProxies();

    timeval t0 = {};
    gettimeofday(&t0, nullptr);
    VxNavigationController::getInstance()->firstRun();
    startLoadingThread();
    timeval t1 = {};
    gettimeofday(&t1, nullptr);
    const float elapsed =
        static_cast<float>(t1.tv_usec - t0.tv_usec) / 1000000.0f + static_cast<float>(t1.tv_sec - t0.tv_sec);
    log("[VxPAppDelegate] loading time: %f", elapsed);
    VxPSettingsController::getInstance()->setSlowDevice(elapsed > 0.4f);
    return true;
}

void VxPAppDelegate::startLoadingThread()
{
    VxModelController::getInstance()->clearAllModels();
    m_stopLoading = false;
    m_loadingFrames.reset();
    VxModelController::getInstance()->loadStopFlag = &m_stopLoading;
    try {
        m_loaderThread = std::thread(&VxPAppDelegate::loadModelsInBackground, this);
    } catch (const std::system_error& error) {
        failLoading(error.what());
    }
}

void VxPAppDelegate::loadModelsInBackground()
{
    VxModelController* store = VxModelController::getInstance();
    try {
        bool done = false;
        while (!done && !store->loadingStopped()) {
            done = store->loadNextStep(packagePassword);
        }
    } catch (const std::exception& error) {
        m_loadingFailed = true;
        m_loadingError = loadingFailure(error);
    }
    // The last access to shared state: the main thread may go on from here.
    // A stopped load (the player is ending) is not finished: nothing is to
    // complete.
    if (!store->loadingStopped()) {
        m_loadingFinished.exchange(true);
    }
}

void VxPAppDelegate::stopLoadingThread()
{
    if (m_loaderThread.joinable()) {
        m_stopLoading = true;
        m_loaderThread.join();
    }
}

void VxPAppDelegate::checkLoadingFinished()
{
    m_loadingFrames.tick();
    if (!m_loadingFinished.load() || !m_loadingFinished.exchange(false)) {
        return;
    }
    if (m_loaderThread.joinable()) {
        m_loaderThread.join();
    }
    if (m_loadingFailed) {
        failLoading(m_loadingError);
        return;
    }
    log("[VxPAppDelegate] loading screen frames: %zu, longest: %.1f ms", m_loadingFrames.count(),
        m_loadingFrames.longestMilliseconds());
    try {
        completeLoading();
    } catch (const std::exception& error) {
        failLoading(loadingFailure(error));
    }
}

std::string VxPAppDelegate::loadingFailure(const std::exception& error) const
{
    const std::string found = engine::FileUtils::getInstance()->fullPathForFilename(packagePath);
    return VxGameFolder::loadingFailure(error, found.empty() ? packagePath : found);
}

void VxPAppDelegate::failLoading(const std::string& what)
{
    log("[VxPAppDelegate] loading failed: %s", what.c_str());
    m_exitCode = 1;
    eraseArchiveString(packagePassword);
    VxModelController::getInstance()->closeArchive();
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        view->requestClose();
    }
}

void VxPAppDelegate::completeLoading()
{
    eraseArchiveString(packagePassword);
    VxModelController* store = VxModelController::getInstance();
    store->closeArchive();
    log("End loading data");

    VxPSettingsController::getInstance()->load();
    VxAdsManager::getInstance()->init();
    VxAnalyticsManager::getInstance()->init();

    log("Start Atlas loading");
    for (const std::shared_ptr<VxModelAtlas>& atlas : store->getModelsOfClass<VxModelAtlas>()) {
        log("loading atlas");
        const std::string path = atlas->plistPath();
        log("%s", path.c_str());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    }
    // A label of each font brings its description and page picture into
    // the engine's caches before the first screen needs them.
    for (const std::shared_ptr<VxModelFont>& font : store->getModelsOfClass<VxModelFont>()) {
        if (engine::LabelBMFont* label = font->createLabel()) {
            label->release();
        }
    }
    for (const std::shared_ptr<VxModelObjectButton>& button : store->getModelsKindOf<VxModelObjectButton>()) {
        button->resetInterval();
    }
    for (const std::shared_ptr<VxModelComponentHealth>& health : store->getModelsOfClass<VxModelComponentHealth>()) {
        health->livesLeft = health->lives();
    }
    progressLoaded = true;

    log("loading screens");
    if (VxPScreenUi* loadingScreen = VxNavigationController::getInstance()->uiScreen()) {
        loadingScreen->playBackgroundMusic();
    }
    if (!openFirstScreen() && !store->unreadableFiles().empty()) {
        // What could not be read is why nothing shows: the player ends
        // rather than keep an empty window.
        m_unshownGame = store->unreadableFiles().front();
        m_exitCode = 1;
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
            view->requestClose();
        }
    }
}

bool VxPAppDelegate::openFirstScreen()
{
    VxModelController* store = VxModelController::getInstance();
    VxNavigationController* navigation = VxNavigationController::getInstance();

    const std::uint32_t destinationId = VxScreenNavigator::getInstance()->destinationSceneId();
    if (destinationId != 0) {
        std::shared_ptr<VxModelLevelSection> section = store->getModelAs<VxModelLevelSection>(destinationId);
        if (!section) {
            log("Error Loading. Could not find the destination scene");
            return false;
        }
        navigation->open(section->findParentOfClass<VxModelScene>());
        return true;
    }

    std::shared_ptr<VxModelScreenStart> startScreen = store->firstModelOfClass<VxModelScreenStart>();
    if (!startScreen) {
        log("Error Loading. No start screen");
        return false;
    }
    std::shared_ptr<VxModel> target;
    const VxBaseAttribute* load = startScreen->attribute("Load");
    if (load != nullptr && load->connectionType() == kConnectionOutput && !load->connections().empty() &&
        load->connections().front() != nullptr && load->connections().front()->model() != nullptr) {
        target = load->connections().front()->model()->sharedFromThis();
    }
    if (!target || !navigation->open(target)) {
        log("Error Loading. Start screen is not connected");
        return false;
    }
    return true;
}

void VxPAppDelegate::applicationDidEnterBackground()
{
    if (VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene()) {
        if (!world->isPaused()) {
            world->requestPause();
        }
        log("[VxPAppDelegate] send game to pause");
        world->onPauseButton(nullptr);
    }
    VxPSettingsController::getInstance()->save();
    engine::Director::getInstance()->stopAnimation();
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    engine::experimental::AudioEngine::pauseAll();
}

void VxPAppDelegate::applicationWillEnd()
{
    // At every end (a signal, the window's close button, the game's exit)
    // the scripts of the running 3D scene, and those of the objects of the
    // 2D world the screen navigator plays (which it holds past the end, so
    // that no deletion tells them), call their "onRemove" first, in the
    // order of the scene's or the world's teardown, where a game may keep
    // its progress: each call is stopped at the limit of the calls at the
    // end, and after one stopped there the rest are not made (the end would
    // wait for each in turn). The progress is saved after them, as at every
    // end.
    //
    // Asked to stop or closed, the player then leaves a running 3D scene of
    // many entities to the process's end: freed one by one, a hundred
    // thousand drawn models held the end back by one and a half seconds
    // (about 15 µs each), and the engine's walk of its nodes as it leaves
    // the tree by half a second more. A smaller scene ends in order,
    // through its destructor, within tens of milliseconds.
    constexpr std::size_t kEntitiesOfAnOrderlyEnd = 1000;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    m_endsAtOnce = engine::Application::stopRequested() || (view != nullptr && view->windowShouldClose());
    VxNavigationController* navigation = VxNavigationController::existingInstance();
    VxScreenScene3D* scene = navigation != nullptr ? navigation->scene3D() : nullptr;
    VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene();
    if ((scene != nullptr || world != nullptr) && VxScriptController::hasInstance()) {
        VxScriptController::ExitCalls exitCalls(*VxScriptController::getInstance(),
                                                VxPSettingsController::kExitScriptLimit);
        const std::function<bool()> goOn = [&exitCalls] { return !exitCalls.timedOut(); };
        if (scene != nullptr) {
            scene->tellRemovalAtTheEnd(goOn);
        }
        if (world != nullptr) {
            world->tellRemovalAtTheEnd(goOn);
        }
    }
    if (m_endsAtOnce && scene != nullptr && scene->heldEntities() > kEntitiesOfAnOrderlyEnd) {
        // Held where the process's end still finds it, never freed.
        static auto* leftToTheEnd = new std::vector<VxScreenScene3D*>();
        leftToTheEnd->push_back(scene);
        scene->retain();
        scene->leaveToTheEnd();
    }
    VxNavigationController::installInstance(nullptr);
}

void VxPAppDelegate::applicationWillEnterForeground()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->load();
    engine::Director::getInstance()->startAnimation();
    if (!settings->muteEffectsSound) {
        engine::experimental::AudioEngine::resumeAll();
    }
    if (!settings->muteBackgroundSound) {
        engine::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    }
}

engine::ResolutionPolicy VxPAppDelegate::resolutionPolicyFor(int screenAdjustment, int orientation,
                                                             const engine::Size& windowSize)
{
    switch (screenAdjustment) {
    case 0:
        return engine::ResolutionPolicy::NO_BORDER;
    case 1:
        return engine::ResolutionPolicy::FIXED_HEIGHT;
    case 2:
        return engine::ResolutionPolicy::FIXED_WIDTH;
    default:
        break;
    }
    if (orientation == 0) {
        const float ratio = windowSize.height / windowSize.width;
        return static_cast<double>(ratio) >= 1.77 ? engine::ResolutionPolicy::FIXED_WIDTH
                                                  : engine::ResolutionPolicy::FIXED_HEIGHT;
    }
    const float ratio = windowSize.width / windowSize.height;
    return static_cast<double>(ratio) >= 1.77 ? engine::ResolutionPolicy::FIXED_HEIGHT
                                              : engine::ResolutionPolicy::FIXED_WIDTH;
}

void VxPAppDelegate::applyDesignResolution()
{
    VxModelController* store = VxModelController::getInstance();
    if (store->getModelsOfType(VxModelGeneralSettings::staticTypeHash()).empty()) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    const int orientation = static_cast<int>(settings->orientation());
    const int screenAdjustment = static_cast<int>(settings->screenAdjustment());
    const engine::Size windowSize = director->getWinSize();
    log("[VxPAppDelegate] device orientation: %d", orientation);
    log("[VxPAppDelegate] screen adjustment: %d", screenAdjustment);
    log("[VxPAppDelegate] screen size: %f %f", windowSize.width, windowSize.height);
    const engine::ResolutionPolicy policy = resolutionPolicyFor(screenAdjustment, orientation, windowSize);
    if (view == nullptr) {
        return;
    }
    if (orientation == 1) {
        view->setDesignResolutionSize(1136.0f, 640.0f, policy);
    } else if (orientation == 0) {
        view->setDesignResolutionSize(640.0f, 1136.0f, policy);
    }
}
