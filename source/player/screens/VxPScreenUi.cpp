/*
 * Builds and runs an interface screen. init sets up an orthographic camera and a sun, has the base
 * class build the nodes from the model, then connects buttons to handlers by their action text.
 * Handlers that leave or restart go through afterExit, which lets one action at a time wait for
 * the close animation; the action then looks up the running 3D scene or 2D world afresh. update
 * drives the base class first, then takes in new entity proxies and drops those whose entities are
 * gone. Proxies are built by functions registered in one row that serves the whole program.
 */
#include "player/screens/VxPScreenUi.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxBaseAttribute.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/director/Director.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/VxPAppDelegate.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectCharacterSelector.h"
#include "player/interface/VxPObjectText.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"

#include <algorithm>
#include <string>

namespace {

// An empty model gives an empty name, so onEnter and onExit can report a screen that has no model.
std::string nameOf(const std::shared_ptr<VxModelScreen>& model)
{
    return model ? model->name() : std::string();
}

// The row is a function-local static, built on first use, so it can be registered during static
// initialisation whatever order the source files are initialised in.
VxPScreenUi::EntityProxyRow& proxyRow()
{
    static VxPScreenUi::EntityProxyRow row;
    return row;
}

// The positions (in the store's order of character assets) of the locked
// characters whose price the game-wide coin total covers.
std::vector<std::uint32_t> affordableLockedCharacters()
{
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    const auto balance = static_cast<float>(scoresFor("").coins.total);
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = 0; i < characters.size(); ++i) {
        // The price may equal the balance: with 100 coins a locked character at 100 is listed and
        // one at 101 is not. The index i serves both the unlock state and the character list, so
        // the positions hold only while the store's order stays the same.
        if (!settings->isCharacterUnlocked(i) && characters[i]->price() <= balance) {
            found.push_back(i);
        }
    }
    return found;
}

} // namespace

// Both functions are replaced together. addEntityProxy and update test their function before
// calling it, so an empty row simply turns proxies off.
void VxPScreenUi::setEntityProxyRow(EntityProxyRow row)
{
    proxyRow() = std::move(row);
}

const VxPScreenUi::EntityProxyRow& VxPScreenUi::entityProxyRow()
{
    return proxyRow();
}

VxPScreenUi::VxPScreenUi(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model)
{
    if (VxScriptController::hasInstance()) {
        VxScriptClassTable::makeTwin(*this, VxNativeKind::kUi, this);
    }
}

VxPScreenUi::~VxPScreenUi()
{
    // The script twin is let go first, while the members of this class still exist.
    releaseJsObject();
    unscheduleUpdate();
    // The camera entity is not a child of the screen. It lives on the reference kept since new in
    // init, which is given back here; a scene that holds the camera has its own reference.
    if (m_uiCamera != nullptr) {
        m_uiCamera->release();
    }
}

engine::Camera* VxPScreenUi::uiCamera() const
{
    return m_uiCamera != nullptr ? m_uiCamera->camera() : nullptr;
}

VxPScreenUi* VxPScreenUi::create()
{
    auto* screen = new VxPScreenUi(nullptr);
    if (!screen->init()) {
        // Until autorelease the screen has only the reference from new, so this release destroys
        // it. Once autoreleased it must not be released again by hand, which is why createUiScene
        // can return early without freeing it.
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

engine::Scene* VxPScreenUi::createUiScene(bool isStart)
{
    VxPScreenUi* screen = create();
    if (screen == nullptr) {
        return nullptr;
    }
    // A top-level scene of the program's own, so that the interface camera
    // follows the window's size.
    VxScene* scene = VxScene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    scene->scheduleUpdate();
    screen->setLoadingSplash(isStart);
    // The screen draws only through its own camera.
    if (engine::Node* camera = screen->uiCameraEntity()) {
        scene->addChild(camera);
    }
    // Tag 0 is what runningScreen and takeClearColour look for; under another tag the screen would
    // not be recognised as the scene's own.
    scene->addChild(screen, 0, 0);
    return scene;
}

// The order matters: the camera and sun come first, then the nodes are built, and only then are
// buttons looked up by action, since a search before buildFromModel would find none. The null
// tests on the camera and the sun keep a repeated call from making second ones.
bool VxPScreenUi::init()
{
    // No tilt control until a screen with a tilt-control model sets one.
    VxPObjectAccelerometer::getInstance()->setModel(nullptr);

    // The design area sits in the middle of the window: e and f are the
    // margins on either side of it (negative when the window is smaller).
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    const engine::Size design = settings ? settings->designSize() : engine::Size(640, 1136);
    // For a window of 1024 x 1136 and a design of 640 x 1136, e is 192 and f is 0. The camera then
    // spans x from -192 to 832, whose middle, 320, is the middle of the design. In a window 540
    // wide e is -50 and the span is 50 to 590, so 50 units are cut off on either side.
    const float e = (window.width - design.width) * 0.5f;
    const float f = (window.height - design.height) * 0.5f;
    if (m_uiCamera == nullptr) {
        // A camera model of the screen's own, kept out of the model store.
        m_uiCamera = new VxEntityCameraCc(std::make_shared<VxModelCamera>(""), nullptr);
        engine::Camera* camera = m_uiCamera->camera();
        camera->initOrthographic(-e, window.width - e, -f, window.height - f, -1000.0f, 1000.0f);
        // This flag must match the mask given to the screen's nodes below, or the camera passes
        // them over. The high depth puts its pass after those of cameras with a lower depth, so
        // the interface lies on top of them.
        camera->setCameraFlag(engine::CameraFlag::USER2);
        camera->setDepth(100);
    }
    const auto uiMask = static_cast<unsigned short>(engine::CameraFlag::USER2);
    setCameraMask(uiMask, true);
    // The sun of the entity proxies: lights of mask 2 only.
    if (m_sun == nullptr) {
        auto sunModel = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
        sunModel->setPosition(engine::Vec3(0.0f, 10.0f, 0.0f));
        sunModel->setRotation(engine::Vec3(-62.0f, 0.0f, 0.0f));
        m_sun = new VxEntityLightSunCc(sunModel, nullptr);
        m_sun->setLightMask(2);
        addChild(m_sun);
        // addChild has taken its own reference, so the one from new is dropped and the node tree
        // alone keeps the sun alive. m_sun is a plain pointer to that child.
        m_sun->release();
    }

    // The screen name is used only when the screen was created without a model; a model passed to
    // the constructor takes precedence.
    buildFromModel(VxScreenNavigator::getInstance()->currentScreenName(), true);
    if (!VxPScreen::init()) {
        return false;
    }

    // An invisible sprite behind everything keeps the interface camera's
    // pass drawing something.
    if (engine::Sprite* backdrop = engine::Sprite::create()) {
        backdrop->setOpacity(0);
        backdrop->setPosition(window.width * 0.5f, window.height * 0.5f);
        backdrop->setCameraMask(uiMask, true);
        addChild(backdrop, -10);
    }

    scheduleUpdate();
    bindStandardActions();

    VxPSettingsController* progress = VxPSettingsController::getInstance();
    // These pointers are kept without a reference and used again by update and the full-screen
    // handlers, so the buttons have to stay on the screen for as long as it runs. Either may be
    // null, as a screen need not have both.
    m_fullscreenButton = findButtonByAction("kFullscreen");
    m_windowedButton = findButtonByAction("kWindowed");
    if (m_fullscreenButton != nullptr) {
        m_fullscreenButton->setVisible(!progress->isFullscreen());
    }
    if (m_windowedButton != nullptr) {
        m_windowedButton->setVisible(progress->isFullscreen());
    }
    m_gameServicesButton = findButtonByAction("kGameServices");

    // A screen with no model or an empty key starts no music here, and neither does the start
    // screen. resumeScreen makes no such distinction.
    const std::string key = m_model ? m_model->key() : std::string();
    if (!key.empty() && key != "VxPScreenStart") {
        playBackgroundMusic();
    }

    if (findButtonByAction("kUnlockCharacter") != nullptr) {
        bindAction("kUnlockCharacter", this, CC_MENU_SELECTOR(VxPScreenUi::unlockRandomCharacter));
        refreshUnlockButton();
    }
    // No keyboard focus is asked for on the desktop. The input controller
    // hears that the screen is ready.
    VxPInputController::getInstance()->setEnabled(true);
    return true;
}

// Binding goes by the action text over the buttons that exist now. A button added after init has
// to be bound separately.
void VxPScreenUi::bindStandardActions()
{
    bindAction("kPauseButton", this, CC_MENU_SELECTOR(VxPScreenUi::onPauseButton));
    bindAction("kRestartButton", this, CC_MENU_SELECTOR(VxPScreenUi::onRestartButton));
    bindAction("kRestartCheckpointButton", this, CC_MENU_SELECTOR(VxPScreenUi::onRestartCheckpointButton));
    bindAction("kBackButton", this, CC_MENU_SELECTOR(VxPScreenUi::onBackButton));
    bindAction("kBackToButton", this, CC_MENU_SELECTOR(VxPScreenUi::onNoAction));
    bindAction("kResetButton", this, CC_MENU_SELECTOR(VxPScreenUi::onResetButton));
    bindAction("kReviewButton", this, CC_MENU_SELECTOR(VxPScreenUi::onNoAction));
    bindAction("kShareButton", this, CC_MENU_SELECTOR(VxPScreenUi::onShareButton));
    bindAction("kExitButton", this, CC_MENU_SELECTOR(VxPScreenUi::onExitButton));
    // Each custom button hands its name to the services, which take it or
    // have the button hidden.
    for (engine::MenuItem* custom : findButtonsByAction("kCustom")) {
        const std::shared_ptr<VxModelObjectButton> model = buttonModelOf(custom);
        if (model && VxServices::getInstance()->acceptsCustomAction(model->name())) {
            // The handler is set item by item because the services decide on each name separately;
            // bindAction goes by the action text, which all custom buttons share.
            custom->setTarget(this, CC_MENU_SELECTOR(VxPScreenUi::onCustomButton));
        } else if (auto* button = dynamic_cast<VxPObjectButton*>(custom)) {
            button->setVisible(false);
        }
    }
    // This loop only writes the ids to the log. The press and release handlers are bound by the
    // call after it.
    for (engine::MenuItem* item : findButtonsByAction("kInputControllerActionButton")) {
        const std::shared_ptr<VxModelObjectButton> model = buttonModelOf(item);
        log("---------- register button with ID: %d", model ? static_cast<int>(model->id()) : 0);
    }
    bindPressRelease("kInputControllerActionButton", this, CC_MENU_SELECTOR(VxPScreenUi::onActionButtonPress),
                     CC_MENU_SELECTOR(VxPScreenUi::onActionButtonRelease));
    bindAction("kFullscreen", this, CC_MENU_SELECTOR(VxPScreenUi::onFullscreen));
    bindAction("kWindowed", this, CC_MENU_SELECTOR(VxPScreenUi::onWindowed));
}

void VxPScreenUi::afterExit(const std::function<void()>& action)
{
    // Phase 2 means that the close animation is playing and an action is already waiting. If
    // restart is clicked and the back key follows during the animation, the second request ends
    // here and the restart still runs. Handlers that leave the screen should come through here
    // rather than call runAfterExit directly.
    if (m_phase == 2) {
        return;
    }
    runAfterExit(action);
}

void VxPScreenUi::onPauseButton(engine::Ref* sender)
{
    // The button model is taken now and captured as a shared pointer, so it outlives the wait
    // whatever becomes of the menu item. The scene is looked up only when the action runs.
    const std::shared_ptr<VxModelObjectButton> button = buttonModelOf(dynamic_cast<engine::Node*>(sender));
    afterExit([this, button] {
        if (VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D()) {
            scene->setPaused(true);
            openNextScreen(button);
        }
    });
}

void VxPScreenUi::onRestartButton(engine::Ref*)
{
    afterExit([this] {
        // The 3D scene and the 2D world are tested independently, so one button serves both kinds
        // of game.
        if (VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D()) {
            scene->restart();
        }
        if (VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene()) {
            // Asking hasBannerAds counts one show, so it is asked once per restart and should not
            // be repeated for logging or an extra test.
            if (!world->hasBannerAds()) {
                hideAds();
            }
            world->resetSessionScores();
            world->restart(6);
        }
    });
}

void VxPScreenUi::onRestartCheckpointButton(engine::Ref* sender)
{
    afterExit([this, sender] {
        if (VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene()) {
            // The 2D world continues in place here: its objects are reset and the game-over state
            // is cleared before its top screen closes. Unlike onRestartButton, this neither resets
            // the session scores nor calls restart, and it leaves a 3D scene alone.
            VxScreenNavigator::clearSwitchStates();
            if (!world->hasBannerAds()) {
                hideAds();
            }
            world->resetObjects();
            world->setGameOver(false);
            world->closeTopScreen(sender);
        }
    });
}

void VxPScreenUi::onBackButton(engine::Ref*)
{
    goBack();
}

void VxPScreenUi::onNoAction(engine::Ref*) {}

void VxPScreenUi::onCustomButton(engine::Ref* sender)
{
    if (const std::shared_ptr<VxModelObjectButton> model = buttonModelOf(dynamic_cast<engine::Node*>(sender))) {
        VxServices::getInstance()->customAction(model->name());
    }
}

// Nothing is reset here. The answer arrives in onResetConfirmed, and only a yes clears the
// progress. The cast converts the member function to the callback type the services take.
void VxPScreenUi::onResetButton(engine::Ref*)
{
    VxServices::getInstance()->askConfirmation(
        VxModelGeneralSettings::shared()->resetText(), this,
        static_cast<VxServices::ConfirmationCallback>(&VxPScreenUi::onResetConfirmed));
}

void VxPScreenUi::onResetConfirmed(bool yes)
{
    if (yes) {
        VxPSettingsController::getInstance()->resetProgress();
    }
}

void VxPScreenUi::onShareButton(engine::Ref*)
{
    log("Share Button Action");
}

void VxPScreenUi::onExitButton(engine::Ref*)
{
    VxServices::getInstance()->exit();
}

// The action button reaches the input controller as codes 11 and 12.
void VxPScreenUi::onActionButtonPress(engine::Ref* sender)
{
    VxPInputController::getInstance()->actionButtonPressed(sender);
}

void VxPScreenUi::onActionButtonRelease(engine::Ref* sender)
{
    VxPInputController::getInstance()->actionButtonReleased(sender);
}

// The pressed button hides and its counterpart appears, which keeps the rule set in init that only
// the button for the other mode is visible. The choice is recorded in the settings as well as
// passed to the services, because init reads it from the settings for the next screen.
void VxPScreenUi::onFullscreen(engine::Ref* sender)
{
    if (auto* item = dynamic_cast<engine::Node*>(sender)) {
        item->setVisible(false);
    }
    if (m_windowedButton != nullptr) {
        m_windowedButton->setVisible(true);
    }
    VxPSettingsController::getInstance()->setFullscreen(true);
    VxServices::getInstance()->setFullscreen(true);
}

void VxPScreenUi::onWindowed(engine::Ref* sender)
{
    if (m_fullscreenButton != nullptr) {
        m_fullscreenButton->setVisible(true);
    }
    if (auto* item = dynamic_cast<engine::Node*>(sender)) {
        item->setVisible(false);
    }
    VxPSettingsController::getInstance()->setFullscreen(false);
    VxServices::getInstance()->setFullscreen(false);
}

void VxPScreenUi::unlockRandomCharacter(engine::Ref*)
{
    // The list is made anew on the press, since the balance or the unlocked characters may have
    // changed since the button was last refreshed.
    const std::vector<std::uint32_t> candidates = affordableLockedCharacters();
    if (candidates.empty()) {
        // With no target and no callback the dialog only informs; no answer comes back.
        VxServices::getInstance()->askConfirmation(VxModelGeneralSettings::shared()->notEnoughCurrencyText(), nullptr,
                                                   nullptr);
        return;
    }
    // The remainder picks an entry of the list, not a character: with candidates 1, 4 and 6 and a
    // random value of 10, 10 % 3 is 1, so position 4 is chosen. The empty test above also rules
    // out a remainder by zero.
    const std::uint32_t position = candidates[static_cast<std::size_t>(VxRandom::next()) % candidates.size()];
    // A character selector on the screen shows the character and unlocks it
    // by its purchase method.
    if (VxPObjectCharacterSelector* selector = VxPObjectCharacterSelector::findIn(this)) {
        selector->moveTo(static_cast<std::int32_t>(position));
        selector->unlockAt(static_cast<std::int32_t>(position));
        refreshUnlockButton();
        // The selector has dealt with the payment, so returning here keeps the coin payment below
        // from charging a second time.
        return;
    }
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    // The character is unlocked, selected and saved only when the payment succeeds. The list is
    // fetched by the same class as in affordableLockedCharacters, so the position means the same
    // character.
    if (payCoins(characters[position]->price())) {
        VxPSettingsController* settings = VxPSettingsController::getInstance();
        settings->unlockCharacter(position);
        settings->setSelectedCharacter(static_cast<std::int32_t>(position));
        settings->save();
    }
    // The purchase changes what is affordable. With 150 coins and two locked characters at 100
    // each, one purchase leaves 50, nothing more can be bought and the button disappears.
    refreshUnlockButton();
}

void VxPScreenUi::refreshUnlockButton()
{
    // The state is worked out once per call and not on every frame, so code that changes the coins
    // while the screen is showing has to call this again.
    const bool affordable = !affordableLockedCharacters().empty();
    for (engine::MenuItem* item : findButtonsByAction("kUnlockCharacter")) {
        item->setVisible(affordable);
    }
}

void VxPScreenUi::update(float dt)
{
    VxPScreen::update(dt);
    // The availability is asked on every frame, so the button follows a service that comes or goes
    // while the screen is open.
    if (m_gameServicesButton != nullptr) {
        m_gameServicesButton->setVisible(VxServices::getInstance()->isGameServicesAvailable());
    }
    // New proxies wait in a list of their own because they may be added while the base update is
    // walking m_updateList, and growing a vector during the walk would invalidate it. They join
    // after that walk, so their first update comes on the next frame.
    m_updateList.insert(m_updateList.end(), m_pendingObjects.begin(), m_pendingObjects.end());
    m_pendingObjects.clear();
    if (proxyRow().isRemoved) {
        // The models are collected first and removed afterwards, as removing map entries inside
        // the loop would invalidate its iterator. The copied shared pointers also keep each model
        // alive until its removal is done.
        std::vector<std::shared_ptr<VxModelObject>> removed;
        for (const auto& entry : m_registeredObjects) {
            // The type is compared before isRemoved is called, so that function is handed only
            // nodes of entity proxies.
            if (entry.first && entry.first->typeHash() == VxModelObjectEntityProxy::staticTypeHash() &&
                proxyRow().isRemoved(entry.second)) {
                removed.push_back(entry.first);
            }
        }
        for (const std::shared_ptr<VxModelObject>& model : removed) {
            removeObject(model);
        }
    }
    if (m_isLoadingScreen) {
        if (VxPAppDelegate* delegate = VxPAppDelegate::getInstance()) {
            delegate->checkLoadingFinished();
        }
    }
}

void VxPScreenUi::onEnter()
{
    VxPScreen::onEnter();
    VxServices::getInstance()->screenEntered(nameOf(m_model));
}

void VxPScreenUi::onExit()
{
    VxPScreen::onExit();
    VxServices::getInstance()->screenExited(nameOf(m_model));
}

void VxPScreenUi::openNextScreen(const std::shared_ptr<VxModelObjectButton>& button)
{
    // Only the first connection of the link is followed. A missing button, link, connection or
    // target model means that nothing opens.
    const VxBaseAttribute* link = button ? button->navigationLink() : nullptr;
    if (link == nullptr || link->connections().empty() || link->connections().front() == nullptr) {
        return;
    }
    if (VxModel* target = link->connections().front()->model()) {
        VxNavigationController::getInstance()->open(target->sharedFromThis());
    }
}

void VxPScreenUi::keyBackClicked()
{
    log("[VxPScreenUi] keyBackClicked");
    goBack();
}

void VxPScreenUi::goBack()
{
    // With nowhere to go back to, the close animation would leave the screen
    // closing for good, its buttons dead.
    if (!VxNavigationController::getInstance()->canGoBack()) {
        return;
    }
    afterExit([] { VxNavigationController::getInstance()->back(); });
}

void VxPScreenUi::resumeScreen()
{
    setUiVisible(true);
    resetObjects();
    playBackgroundMusic();
}

// The input controller is shared by the whole program, so this call reaches beyond the screen.
// Menu items that are not a VxPObjectButton keep their state.
void VxPScreenUi::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    VxPInputController::getInstance()->setEnabled(enabled);
    forEachMenuButton([enabled](engine::MenuItem* item, const std::shared_ptr<VxModelObjectButton>&) {
        if (auto* button = dynamic_cast<VxPObjectButton*>(item)) {
            button->setEnabled(enabled);
        }
    });
}

void VxPScreenUi::runActionAfterExit(const std::shared_ptr<VxModel>& model, int pauseOption)
{
    // The model is captured by shared pointer so that it lasts through the close animation.
    afterExit([model, pauseOption] {
        VxNavigationController* navigation = VxNavigationController::getInstance();
        const std::shared_ptr<VxModel> opened = navigation->open(model);
        VxScreenScene3D* scene = navigation->scene3D();
        // The scene is read after opening, so the pause option applies to whichever 3D scene runs
        // then. If something other than a screen was opened, its pause state is left untouched.
        if (scene == nullptr || !modelCast<VxModelScreen>(opened)) {
            return;
        }
        if (pauseOption == 0) {
            scene->setPaused(true);
        } else if (pauseOption != 2) {
            scene->setPaused(false);
        }
    });
}

engine::Node* VxPScreenUi::addEntityProxy(const std::string& assetName, engine::Node* parent)
{
    if (!proxyRow().create) {
        return nullptr;
    }
    std::shared_ptr<VxModelAssetUnitActor> asset;
    for (const std::shared_ptr<VxModelAssetUnitActor>& candidate :
         VxModelController::getInstance()->getModelsKindOf<VxModelAssetUnitActor>()) {
        if (candidate->name() == assetName) {
            asset = candidate;
            break;
        }
    }
    if (!asset) {
        return nullptr;
    }
    auto proxy = std::static_pointer_cast<VxModelObjectEntityProxy>(createVxModelObjectEntityProxy());
    // The proxy takes the asset's name, so findObjectsByName finds it by the same text that was
    // passed here. Adding one asset twice gives two nodes under one name.
    proxy->setName(assetName);
    auto entity = std::static_pointer_cast<VxModelEntityAsset>(createVxModelEntityAsset());
    entity->setAsset(asset);
    // The entity is attached before the node is created, because create receives only the proxy
    // and must find the entity through it.
    proxy->addChild(entity, true);
    engine::Node* node = proxyRow().create(proxy);
    if (node == nullptr) {
        return nullptr;
    }
    // The screen's mask was set before this node existed, so the node gets it here; otherwise the
    // interface camera would not draw it.
    node->setCameraMask(getCameraMask(), true);
    // The map holds the model by shared pointer but the node by plain pointer. The autoreleased
    // node is kept alive by the parent it joins below, so that step must not be put off to a later
    // frame.
    m_registeredObjects[proxy] = node;
    m_pendingObjects.push_back(node);
    (parent != nullptr ? parent : m_uiNode)->addChild(node, valueOf(proxy->zDepthAttribute()));
    return node;
}

// The names are compared exactly and over all registered objects, not just entity proxies. No
// match gives an empty list, and the caller does not own the nodes.
std::vector<engine::Node*> VxPScreenUi::findObjectsByName(const std::string& name) const
{
    std::vector<engine::Node*> found;
    for (const auto& entry : m_registeredObjects) {
        if (entry.first && entry.first->name() == name) {
            found.push_back(entry.second);
        }
    }
    return found;
}

void VxPScreenUi::setLoadingSplash(bool on)
{
    if (m_isLoadingScreen == on) {
        return;
    }
    // Switching it off only ends the polling in update; the picture and the text stay on the
    // screen.
    m_isLoadingScreen = on;
    if (!on) {
        return;
    }
    // The splash picture covers the window's frame, centred.
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view != nullptr && engine::FileUtils::getInstance()->isFileExist("Default.png")) {
        if (engine::Sprite* splash = engine::Sprite::create("Default.png")) {
            const engine::Size windowSize = director->getWinSize();
            splash->setPosition(windowSize.width * 0.5f, windowSize.height * 0.5f);
            const engine::Size& frame = view->getFrameSize();
            const engine::Size& picture = splash->getContentSize();
            // These tests keep the divisions below from dividing by zero; if one fails, the
            // picture keeps its own size.
            if (frame.height > 0.0f && picture.width > 0.0f && picture.height > 0.0f && view->getScaleX() > 0.0f) {
                const float frameRatio = frame.width / frame.height;
                // The larger of the two ratios is used, so the picture fills the frame and may
                // overhang on one axis. A 1920 x 1080 frame with a 640 x 1136 picture gives 1920 /
                // 640 = 3, making it 3408 high.
                const float scale = frameRatio > picture.width / picture.height ? frame.width / picture.width
                                                                                : frame.height / picture.height;
                // The frame is measured in pixels while nodes are scaled again by the view, so the
                // view's scale is divided out: a scale of 3 under a view scale of 1.5 becomes 2.
                splash->setScale(scale / view->getScaleX());
            }
            log("scale X: %f Y: %f", view->getScaleX(), view->getScaleY());
            // Drawn by the same camera as the rest of the screen, also when
            // the screen was set up before.
            splash->setCameraMask(getCameraMask(), true);
            addChild(splash);
        }
    }
    if (VxPObjectText* text =
            VxPObjectText::create(std::static_pointer_cast<VxModelObjectLabel>(createVxModelObjectLabel()))) {
        // The text is added even when there is no splash picture. It is a plain child, not a
        // registered object, so findObjectsByName does not return it.
        text->setCameraMask(getCameraMask(), true);
        addChild(text);
    }
}
