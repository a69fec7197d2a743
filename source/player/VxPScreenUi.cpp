/*
 * Builds an interface screen seen through its own orthographic camera and links its action buttons
 * to the input controller. init() makes the camera, lets the base class build the screen, then
 * schedules the frame update and binds the buttons, which have to exist by then. While the screen
 * is marked as the loading screen, each update also asks the application delegate whether loading
 * is done. Entering and leaving are reported to the platform services under the model's name.
 */
#include "player/VxPScreenUi.h"

#include "core/VxLog.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "engine/sprite/Sprite.h"
#include "models/VxModelObjectButton.h"
#include "models/VxModelScreen.h"
#include "player/VxNavigationController.h"
#include "player/VxObjectModelHolder.h"
#include "player/VxPInputController.h"
#include "player/VxPObjectAccelerometer.h"
#include "player/VxPObjectButton.h"
#include "player/VxPAppDelegate.h"
#include "player/VxServices.h"

#include <string>

namespace {

// A screen may have no model; it is then reported under an empty name.
std::string nameOf(const std::shared_ptr<VxModelScreen>& model)
{
    return model ? model->name() : std::string();
}

} // namespace

VxPScreenUi::VxPScreenUi(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}

VxPScreenUi::~VxPScreenUi()
{
    unscheduleUpdate();
    // Gives back the reference init() took; the pointer is still null when init() never ran or
    // made no camera.
    if (m_uiCamera != nullptr) {
        m_uiCamera->release();
    }
}

bool VxPScreenUi::init()
{
    // No tilt control until a screen with a tilt-control model sets one.
    VxPObjectAccelerometer::getInstance()->setModel(nullptr);
    // The design area sits in the middle of the window: e and f are the
    // margins on either side of it (negative when the window is smaller).
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const std::shared_ptr<VxModelGeneralSettings> settings = VxModelGeneralSettings::shared();
    // Without general settings the design area falls back to 640 by 1136.
    const engine::Size design = settings ? settings->designSize() : engine::Size(640, 1136);
    // With a window 1000 wide and a design 640 wide, e is 180 and the camera spans -180 to 820, so
    // design x 0 to 640 lands in the middle.
    const float e = (window.width - design.width) * 0.5f;
    const float f = (window.height - design.height) * 0.5f;
    // A repeated init() keeps the first camera, so the single release in the destructor still
    // matches the single retain.
    if (m_uiCamera == nullptr) {
        m_uiCamera = engine::Camera::createOrthographic(-e, window.width - e, -f, window.height - f, -1000.0f, 1000.0f);
        if (m_uiCamera == nullptr) {
            return false;
        }
        m_uiCamera->retain();
        m_uiCamera->setCameraFlag(engine::CameraFlag::USER2);
        m_uiCamera->setDepth(100);
    }
    setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2), true);
    if (!VxPScreen::init()) {
        return false;
    }
    scheduleUpdate();
    bindInputControllerButtons();
    VxPInputController::getInstance()->setEnabled(true);
    return true;
}

void VxPScreenUi::bindInputControllerButtons()
{
    VxPInputController* controller = VxPInputController::getInstance();
    bindPressRelease("kInputControllerActionButton", controller,
                     static_cast<engine::SEL_MenuHandler>(&VxPInputController::actionButtonPressed),
                     static_cast<engine::SEL_MenuHandler>(&VxPInputController::actionButtonReleased));
    // This pass only logs the bound buttons that carry a model; the binding itself is done above.
    for (engine::MenuItem* item : findButtonsByAction("kInputControllerActionButton")) {
        if (auto* holder = dynamic_cast<VxObjectModelHolder*>(item->getUserObject())) {
            if (holder->model()) {
                log("---------- register button with ID: %d", static_cast<int>(holder->model()->id()));
            }
        }
    }
}

void VxPScreenUi::setControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    VxPInputController::getInstance()->setEnabled(enabled);
    for (engine::Node* child : m_uiNode->getChildren()) {
        // Only buttons directly inside the children tagged 100 are switched; buttons nested deeper
        // keep their state.
        if (child->getTag() != 100) {
            continue;
        }
        for (engine::Node* item : child->getChildren()) {
            if (auto* button = dynamic_cast<VxPObjectButton*>(item)) {
                button->setEnabled(enabled);
            }
        }
    }
}

void VxPScreenUi::keyBackClicked()
{
    log("[VxPScreenUi] keyBackClicked");
    // Phase 2 is the closing phase: a second press there would ask the navigation controller to go
    // back twice.
    if (m_phase != 2) {
        runAfterExit([] { VxNavigationController::getInstance()->back(); });
    }
}

void VxPScreenUi::update(float dt)
{
    VxPScreen::update(dt);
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

void VxPScreenUi::setLoadingSplash(bool on)
{
    if (m_isLoadingScreen == on) {
        return;
    }
    // Set before the picture is tried, so update() polls for the end of loading even when the
    // splash can't be shown. Switching the flag off leaves the picture in place.
    m_isLoadingScreen = on;
    if (!on) {
        return;
    }
    // The splash picture covers the window's frame, centred.
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view == nullptr || !engine::FileUtils::getInstance()->isFileExist("Default.png")) {
        return;
    }
    engine::Sprite* splash = engine::Sprite::create("Default.png");
    if (splash == nullptr) {
        return;
    }
    const engine::Size windowSize = director->getWinSize();
    splash->setPosition(windowSize.width * 0.5f, windowSize.height * 0.5f);
    const engine::Size& frame = view->getFrameSize();
    const engine::Size& picture = splash->getContentSize();
    if (frame.height > 0.0f && picture.width > 0.0f && picture.height > 0.0f && view->getScaleX() > 0.0f) {
        const float frameRatio = frame.width / frame.height;
        // Takes the larger of the two ratios, so the picture fills the frame and overflows on one
        // side. A 1600 by 900 frame with a 640 by 1136 picture scales by 1600 / 640 = 2.5, giving
        // a height of 2840.
        const float scale =
            frameRatio > picture.width / picture.height ? frame.width / picture.width : frame.height / picture.height;
        // The factor above is in frame pixels, while the node is sized in design units: at a view
        // scale of 2, 2.5 becomes 1.25.
        splash->setScale(scale / view->getScaleX());
    }
    log("scale X: %f Y: %f", view->getScaleX(), view->getScaleY());
    addChild(splash);
}
