/*
 * Runs a 2D world from its model: the physics world, the game field with its camera, the input,
 * the level sections and the interface screen over the play. Entering the screen resets the world
 * and pre-rolls whole frames; after that, update moves the input, the camera, the physics and the
 * objects in that order, then works off the spawn and creation queues. Sections are laid ahead by
 * comparing the camera's progress with the length laid so far, and their objects are built a few
 * per frame. Restarts wait for the start of a frame, because a reset throws away the objects a
 * frame is walking.
 */
#include "player/world2d/VxPScreenScene.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/director/Director.h"
#include "engine/menu/Menu.h"
#include "engine/platform/Application.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentScore.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelLinker.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectBackground.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectButtonPurchase.h"
#include "player/interface/VxPObjectText.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxLineProjection.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPContactListener.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObject.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetMirror.h"
#include "player/world2d/VxPObjectAssetPowerup.h"
#include "player/world2d/VxPObjectAssetTeleport.h"
#include "player/world2d/VxPObjectBackgroundLayer.h"
#include "player/world2d/VxPObjectGroup.h"
#include "player/world2d/VxPScreenEffects.h"
#include "player/world2d/VxPhysicsGuard.h"
#include "scene3d/entities/VxEntityCameraCc.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

namespace {

// Pixels to metres and back.
constexpr float kMetresPerPixel = 0.05f;
// A section narrower than this is never laid: the camera would pass many
// of them each frame.
constexpr float kNarrowestSection = 1.0f;
// At most this many sections are laid before the first frame shows.
constexpr int kPreRollSections = 256;
// The distance the camera is ahead of the first section at the start.
constexpr float kStartProgress = 1400.0f;
// At most this many section objects are built per frame.
constexpr std::int32_t kObjectsPerFrame = 20;
// The magnet pulls power-ups nearer than this.
constexpr float kMagnetRange = 400.0f;
// The input, the camera and the objects advance by this much per frame whatever time really
// passed. The effects and the game-over countdown use the frame's real time instead.
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr std::int32_t kWorldSounds = 1;
const char* const kCheckpointType = "kPowerupCheckpoint";
// Restart bits: take back the play's gains; return to the "UI" screen.
constexpr int kRestartTakeBack = 2;
constexpr int kRestartToUi = 4;

// Pauses or resumes every animation object under the node, at any depth.
void setAnimationsPaused(engine::Node* node, bool paused)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* animation = dynamic_cast<VxPAnimationObject*>(child)) {
            if (paused) {
                animation->pause();
            } else {
                animation->resume();
            }
        }
        setAnimationsPaused(child, paused);
    }
}

// Every power-up under the node, at any depth, in tree order.
void collectPowerups(engine::Node* node, std::vector<VxPObjectAssetPowerup*>& found)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* powerup = dynamic_cast<VxPObjectAssetPowerup*>(child)) {
            found.push_back(powerup);
        }
        collectPowerups(child, found);
    }
}

// The action a world key drives; 0 for none.
int actionForKey(int keyCode, bool pressed)
{
    switch (keyCode) {
    case 19: // the direction pad
    case 28: // the keyboard's arrows act as the pad
        return 1;
    case 20:
    case 29:
        return 2;
    case 21:
    case 26:
        return 4;
    case 22:
    case 27:
        return 3;
    case 23:  // the pad's centre
    case 164: // Enter
    case 59:  // Space
        return 5;
    // These keys act on the press alone: their release gives 0, which keyReleased ignores.
    case 96:
    case 99:
    case 100:
        return pressed ? 5 : 0;
    default:
        return 0;
    }
}

std::int32_t zDepthOf(const VxModelObject& model)
{
    return valueOf(model.zDepthAttribute());
}

// The world objects directly under the node, in child order.
std::vector<VxPObject*> worldObjectsOf(const engine::Node* node)
{
    std::vector<VxPObject*> objects;
    for (engine::Node* child : node->getChildren()) {
        if (auto* object = dynamic_cast<VxPObject*>(child)) {
            objects.push_back(object);
        }
    }
    return objects;
}

bool isCheckpointPowerup(const VxPObject* object)
{
    // This compares the whole type, so an object with a further type bit, such as a spawned copy,
    // is not a checkpoint here.
    if (object == nullptr || object->objectType() != VxPObject::kTypePowerup) {
        return false;
    }
    const auto powerup = modelCast<VxModelObjectAssetPowerup>(object->getModel());
    return powerup && powerup->powerupType() == kCheckpointType;
}

// The first 2D world model whose "Key" is the text, or empty.
std::shared_ptr<VxModelScreenScene> worldModelForKey(const std::string& key)
{
    for (const std::shared_ptr<VxModelScreenScene>& world :
         VxModelController::getInstance()->getModelsOfClass<VxModelScreenScene>()) {
        if (world->key() == key) {
            return world;
        }
    }
    return nullptr;
}

// The matrix terms of a 2D affine transform.
struct Affine {
    float m11, m12, m21, m22, tx, ty;
};

Affine affineOf(const engine::Mat4& m)
{
    // The matrix is stored by columns: elements 0 and 1 are where the x axis goes, 4 and 5 where
    // the y axis goes, and 12 and 13 the translation.
    return Affine{m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

// The angle in degrees, clockwise positive, as nodes take it. For m11 0.866 and m12 -0.5 it is
// atan(0.577), about 30. With m22 at 0 and m21 at 1 the quotient is infinite and the angle is 90.
float rotationOf(const Affine& a)
{
    if (a.m22 != 0.0f) {
        return std::atan(-a.m12 / a.m11) * kRadiansToDegrees;
    }
    return std::atan(a.m21 / a.m22) * kRadiansToDegrees;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

VxPScreenScene::VxPScreenScene(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}

// A world name without a model gives the screen a null model, and init tests for that. The screen
// comes back autoreleased, or null when init fails.
VxPScreenScene* VxPScreenScene::create()
{
    auto* screen = new VxPScreenScene(worldModelForKey(VxScreenNavigator::getInstance()->worldName()));
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The screen is autoreleased, so it goes by itself when no scene can be made. The interface
// screen's camera becomes a child of the scene, which is why showCurrentScreen has to take it out
// separately.
engine::Scene* VxPScreenScene::createScene()
{
    VxPScreenScene* screen = create();
    if (screen == nullptr) {
        return nullptr;
    }
    VxScene* scene = VxScene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    // The interface screen over the play draws through its own camera.
    if (screen->m_uiScreen != nullptr) {
        if (engine::Node* camera = screen->m_uiScreen->uiCameraEntity()) {
            scene->addChild(camera);
        }
    }
    scene->addChild(screen, 0, 0);
    return scene;
}

// The order matters: the queues and the field's objects go while the physics world still exists,
// then the input controller with its joints, then the bodies' back pointers, and last the world
// and its listener.
VxPScreenScene::~VxPScreenScene()
{
    log("VxPScreenScene - deallocated");
    releaseQueues();
    if (m_gameField != nullptr) {
        // Their bodies go with them (the asset object's removal path).
        std::vector<engine::Node*> children = m_gameField->getChildren();
        for (engine::Node* child : children) {
            // Removal may drop the last reference, and the state is still to be read and set
            // afterwards.
            child->retain();
            m_gameField->removeChild(child, true);
            if (auto* object = dynamic_cast<VxPObject*>(child)) {
                // An object that removal itself already marked is not told a second time.
                if (object->state() != VxPObject::kStateRemoved) {
                    object->setState(VxPObject::kStateRemoved);
                }
            }
            child->release();
        }
    }
    if (m_inputController != nullptr) {
        // The motors point to joints that the physics world owns, so they are forgotten before the
        // world is deleted.
        m_inputController->clearMotors();
        // Another screen's controller may have become the current one by now, and that one must
        // stay.
        if (VxPInputController::currentInstance() == m_inputController) {
            VxPInputController::destroyInstance();
        }
        // Gives back the reference that init got from new.
        m_inputController->release();
        m_inputController = nullptr;
    }
    m_mirrors.clear();
    for (VxPObjectBackgroundLayer* layer : m_backgroundLayers) {
        // Balances the retain in addBackgroundLayers.
        layer->release();
    }
    m_backgroundLayers.clear();
    if (m_physicsWorld != nullptr) {
        // Objects that outlive the world off the game field (the input
        // controller's characters, an animation's world objects held
        // elsewhere) forget their bodies, which go with the world.
        for (b2Body* body = m_physicsWorld->GetBodyList(); body != nullptr; body = body->GetNext()) {
            auto* owner = reinterpret_cast<VxPObject*>(body->GetUserData().pointer);
            if (owner != nullptr && owner->getBody() == body) {
                // The qualified call runs the base version alone, so no override acts on a body
                // that is about to go with the world.
                owner->VxPObject::setBody(nullptr);
            }
        }
    }
    delete m_physicsWorld;
    m_physicsWorld = nullptr;
    // The world keeps a plain pointer to the listener, so the listener outlives it.
    delete m_contactListener;
    m_contactListener = nullptr;
}

// Tells the components of the world's objects that they are being removed, without removing
// anything. Queued objects that are off the field come first, then the field's tree without the
// characters, then the characters. Each call hands on goOn.
void VxPScreenScene::tellRemovalAtTheEnd(const std::function<bool()>& goOn)
{
    if (m_gameField == nullptr) {
        return;
    }
    const std::unordered_set<const engine::Node*> none;
    // Climbs the parents until the field or the root. A queued object that already hangs on the
    // field is left for the field's own walk, so it is not told here as well.
    auto offTheField = [this](const engine::Node* node) {
        while (node != nullptr && node != m_gameField) {
            node = node->getParent();
        }
        return node == nullptr;
    };
    // The queues let go of theirs first (a queued copy's parent, then its
    // source), which those off the game field do not survive.
    for (const SpawnEntry& entry : m_spawnQueue) {
        for (VxPObject* object : {entry.parent, static_cast<VxPObject*>(entry.source)}) {
            if (object != nullptr && offTheField(object)) {
                tellRemovalFrom(object, none, goOn);
            }
        }
    }
    for (const CreationEntry& entry : m_creationQueue) {
        for (engine::Node* object : entry.createdObjects) {
            if (offTheField(object)) {
                tellRemovalFrom(object, none, goOn);
            }
        }
    }
    std::unordered_set<const engine::Node*> characters;
    if (m_inputController != nullptr) {
        // The characters may hang on the field too; they are passed over there because they are
        // told last.
        characters.insert(m_inputController->characters().begin(), m_inputController->characters().end());
    }
    tellRemovalFrom(m_gameField, characters, goOn);
    if (m_inputController != nullptr) {
        for (VxPObjectAsset* character : m_inputController->characters()) {
            tellRemovalFrom(character, none, goOn);
        }
    }
}

void VxPScreenScene::tellRemovalFrom(engine::Node* node, const std::unordered_set<const engine::Node*>& passedOver,
                                     const std::function<bool()>& goOn)
{
    // A node passed over takes its whole subtree with it.
    if (passedOver.count(node) != 0) {
        return;
    }
    if (auto* object = dynamic_cast<VxPObject*>(node)) {
        object->tellComponentsRemoval(goOn);
    }
    const std::vector<engine::Node*>& children = node->getChildren();
    // The size is read again at each turn and the children are taken by index, so a list that
    // changes while components are told leaves no dead iterator behind.
    for (std::size_t i = 0; i < children.size(); ++i) {
        tellRemovalFrom(children[i], passedOver, goOn);
    }
}

// Lets go of everything queued without making it. A spawn's callback still gets its answer, null,
// so whoever asked is not left waiting.
void VxPScreenScene::releaseQueues()
{
    std::vector<SpawnEntry> spawns;
    // The queue is emptied before the callbacks run, so a spawn they ask for goes into a fresh
    // queue and not into the list being walked.
    spawns.swap(m_spawnQueue);
    for (SpawnEntry& entry : spawns) {
        if (entry.made) {
            entry.made(nullptr);
        }
        if (entry.parent != nullptr) {
            entry.parent->release();
        }
        if (entry.source != nullptr) {
            entry.source->release();
        }
    }
    for (CreationEntry& entry : m_creationQueue) {
        for (engine::Node* object : entry.createdObjects) {
            // Gives back the reference that buildSectionChild took for the entry.
            object->release();
        }
    }
    m_creationQueue.clear();
}

std::shared_ptr<VxModelScreenScene> VxPScreenScene::getModel() const
{
    return modelCast<VxModelScreenScene>(m_model);
}

bool VxPScreenScene::init()
{
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    buildFromModel(navigator->worldName(), true);
    if (!VxPScreen::init()) {
        return false;
    }
    const std::shared_ptr<VxModelScreenScene> world = getModel();
    m_generalSettings = VxModelGeneralSettings::shared();
    m_gameplaySettings = VxPGameplaySettings::getInstance();
    if (world) {
        m_gameplaySettings->applyWorldModel(*world);
    }

    const engine::Vec2 gravity = m_gameplaySettings->gravity();
    const b2Vec2 physicsGravity(gravity.x, gravity.y);
    // A gravity from the data that the guard does not accept is replaced by none at all, so the
    // world is still created.
    m_physicsWorld = new b2World(VxPhysicsGuard::usable(physicsGravity) ? physicsGravity : b2Vec2(0.0f, 0.0f));
    m_contactListener = new VxPContactListener();
    m_physicsWorld->SetContactListener(m_contactListener);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 half(window.width * 0.5f, window.height * 0.5f);
    m_pivotNode = engine::Node::create();
    m_pivotNode->setPosition(half);
    addChild(m_pivotNode);
    m_gameField = VxPGameFieldCamera::create();
    m_gameField->setScene(this);
    m_gameField->setModel(world);
    // The game field's origin is the window's lower-left corner; turning or
    // scaling the pivot acts about the window centre.
    engine::Node* corner = engine::Node::create();
    // In a window of 960 by 640 the pivot is at (480, 320) and this node at (-480, -320), which
    // puts the field's origin at (0, 0).
    corner->setPosition(-half);
    corner->addChild(m_gameField);
    m_pivotNode->addChild(corner);

    // Attached after the pivot node, so at the same z order the flash draws over the field. The
    // node that shakes is this whole screen.
    m_flashSprite = m_effects.attach(this);

    setKeypadEnabled(true);
    setTouchEnabled(true);
    setTouchMode(engine::Touch::DispatchMode::ALL_AT_ONCE);

    // The screen's own: it lives as long as the screen, even when another
    // controller becomes the current one.
    m_inputController = new VxPInputController();
    m_inputController->setOwnedByScreen(true);
    m_hudNode = nullptr;
    m_gameOverCountdown = selectedCharacterGameOverDelay();
    scheduleUpdate();

    bindAction("kPauseButton", this, CC_MENU_SELECTOR(VxPScreenScene::pauseButtonPressed));
    bindAction("kRestartButton", this, CC_MENU_SELECTOR(VxPScreenScene::onRestartButton));

    if (world) {
        // The attributes are mended before anything reads them; resetWorld later gives this one to
        // the camera.
        VxPhysicsGuard::mendAttributes(*world, {"Camera Smooth"});
        m_levelSections = usableSections(world->sections());
        addBackgroundLayers(*world);
    }

    const std::string screenName = navigator->currentScreenName();
    if (!screenName.empty()) {
        m_uiScreen = VxPScreenUi::create();
        if (m_uiScreen != nullptr) {
            m_uiScreen->setLocalZOrder(10000);
            showOverlay(m_uiScreen);
            // The screen the play starts under counts as an in-game screen: coming back to it from
            // a pause resumes the world in showCurrentScreen.
            m_inGameScreens.insert(screenName);
        }
    } else {
        // Without an interface screen nothing else here would switch the controls on, so the input
        // is enabled at once.
        VxPObjectAccelerometer::getInstance()->setModel(nullptr);
        m_inputController->setEnabled(true);
    }
    return true;
}

void VxPScreenScene::addBackgroundLayers(const VxModelScreenScene& world)
{
    for (const std::shared_ptr<VxModelObjectBackground>& model : world.objectsOfClass<VxModelObjectBackground>()) {
        if (model->hidden()) {
            continue;
        }
        // A layer of no width or height would never tile.
        engine::Vec2 scale = model->scaleAt(0.0f, 0);
        if (scale.x <= 0.0f) {
            model->setScale(engine::Vec2(0.1f, scale.y));
        }
        // Read again so that the second correction keeps the first: a scale of (0, 0) becomes
        // (0.1, 0) and then (0.1, 0.1).
        scale = model->scaleAt(0.0f, 0);
        if (scale.y <= 0.0f) {
            model->setScale(engine::Vec2(scale.x, 0.1f));
        }
        VxPObjectBackgroundLayer* layer = VxPObjectBackgroundLayer::create(model);
        m_gameField->addChild(layer, zDepthOf(*model));
        // Held by this list as well as by the field, because a reset keeps the layers and the
        // destructor empties the field before it clears the list.
        layer->retain();
        m_backgroundLayers.push_back(layer);
    }
}

void VxPScreenScene::onEnter()
{
    engine::Node::onEnter();
    takeClearColour();
    // A screen whose world was never built (init not run) has nothing to
    // reset or step.
    if (m_physicsWorld == nullptr) {
        return;
    }
    resetWorld();
    // The lives are filled after the reset, because the reset builds the characters whose health
    // model livesModel looks for.
    if (std::shared_ptr<VxModelComponentHealth> health = livesModel()) {
        health->livesLeft = health->lives();
    }
}

void VxPScreenScene::pressHighlightedButton()
{
    if (m_uiScreen != nullptr) {
        m_uiScreen->pressHighlightedButton();
    }
}

void VxPScreenScene::highlightButton(int direction)
{
    if (m_uiScreen != nullptr) {
        m_uiScreen->highlightButton(direction);
    }
}

// The button's own name is the name of the screen to open; without a button or a name it is
// "Pause". When the navigator has no such screen, nothing is paused.
void VxPScreenScene::onPauseButton(VxPObjectButton* button)
{
    if (m_paused || m_gameOver) {
        return;
    }
    std::string name;
    if (button != nullptr && button->model()) {
        name = button->model()->name();
    }
    if (name.empty()) {
        name = "Pause";
    }
    if (!VxScreenNavigator::getInstance()->pushScreen(name, false)) {
        return;
    }
    if (!m_paused) {
        // The world is paused before the new screen shows. Otherwise showCurrentScreen would
        // record the pause screen as an in-game one, and opening it later would resume the play.
        pauseWorld();
    }
    showCurrentScreen();
}

void VxPScreenScene::pauseButtonPressed(engine::Ref* sender)
{
    onPauseButton(dynamic_cast<VxPObjectButton*>(sender));
}

// ---------------------------------------------------------------------------
// Reset

void VxPScreenScene::resetWorld()
{
    // Puts the world back to its start or to its checkpoint. Old objects and queued work go first,
    // then the flags and lengths are reset, then the first sections are built, the checkpoint and
    // the scores are restored, and frames are run until enough of the level lies ahead.
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    m_inputController->reset();
    m_gameField->resetFrame();
    m_gameField->setPosition(engine::Vec2::ZERO);
    m_gameField->setSmoothing(1.0f);

    m_speedDrop = 0.0f;
    // Marks that there is no reference yet: the first frame with a live character then stores its
    // distance and scores nothing.
    m_lastDistance = kNoDistance;
    m_gameOverCountdown = selectedCharacterGameOverDelay();

    // Zero durations hide the flash and put the screen back at (0, 0).
    flash(0.0f);
    shake(0.0f);

    std::vector<engine::Node*> children = m_gameField->getChildren();
    for (engine::Node* child : children) {
        auto* object = dynamic_cast<VxPObject*>(child);
        // The background layers stay on the field and are reset in place below.
        if (object != nullptr && object->objectType() == VxPObject::kTypeBackground) {
            continue;
        }
        child->retain();
        child->removeFromParent();
        if (object != nullptr) {
            // Set once the object is off the field; the retain above keeps it alive until then.
            object->setState(VxPObject::kStateRemoved);
        }
        child->release();
    }
    for (VxPObjectBackgroundLayer* layer : m_backgroundLayers) {
        layer->reset();
    }
    m_mirrors.clear();
    releaseQueues();

    m_inputController->clearControls();
    m_inputController->clearMotors();
    for (const std::shared_ptr<VxModelLevelSection>& section : m_levelSections) {
        // A reset counts as one step of each running cooldown, so a section with 2 left comes back
        // after two resets at the latest.
        if (section->remainingCooldown() > 0) {
            section->setRemainingCooldown(section->remainingCooldown() - 1);
        }
    }
    VxSound::stopSounds(kWorldSounds, false);

    // Cleared before the pre-roll below: update returns early while paused or over, and no section
    // would be laid.
    m_paused = false;
    m_wantedPaused = false;
    m_gameOver = false;
    m_progress = kStartProgress;
    m_laidLength = 0.0f;

    bool laid = false;
    // A destination given to the navigator decides the first section. When no usable section has
    // that id, the play starts with the first one in the list.
    if (const std::uint32_t destination = navigator->destinationSceneId()) {
        for (const std::shared_ptr<VxModelLevelSection>& section : m_levelSections) {
            if (section->id() != destination) {
                continue;
            }
            laid = true;
            m_laidLength += addLevelSection(section, m_laidLength);
            drainCreationQueue("[destinetion] updaing object creation queue");
        }
    }
    if (!laid) {
        startLevelSections();
    }

    if (const CameraState* record = VxPSettingsController::checkpointForWorld()) {
        // A zero position stands for no checkpoint taken.
        if (record->characterPosition != engine::Vec2::ZERO) {
            restoreCheckpoint(*record);
        }
    }

    // Scores go back to their last snapshot, which saveCheckpoint stores, so gains made after the
    // checkpoint are lost with the restart. The entry with the empty key is the game-wide one.
    currentScores().restoreSnapshot();
    scoresFor("").restoreSnapshot();

    m_gameplaySettings->setGameSpeed(m_gameplaySettings->gameSpeedMin());
    m_magnetActive = false;

    VxPSettingsController* settings = VxPSettingsController::getInstance();
    VxModelController* models = VxModelController::getInstance();
    for (const std::shared_ptr<VxModelObjectButtonPowerup>& button :
         models->getModelsOfClass<VxModelObjectButtonPowerup>()) {
        if (!button->refillAtStart() || !button->findParentOfClass<VxModelScreen, kKindCast>()) {
            continue;
        }
        const auto powerup = models->getModelAs<VxModelAssetPowerup>(button->powerupAssetId());
        if (!powerup) {
            continue;
        }
        const auto maximum = static_cast<std::int32_t>(button->maxRefill());
        // Refills upwards only: with a maximum of 3, a stock of 1 becomes 3 and a stock of 5 stays
        // 5.
        if (settings->inventoryCount(powerup) < maximum) {
            settings->setInventoryCount(powerup, maximum);
        }
    }

    // Pre-roll: whole frames until the sections reach the camera or stop
    // growing.
    float remembered = 0.0f;
    int preRolled = 0;
    // With sections 600 wide and a progress of 1400, the first one gives 600, and two frames raise
    // the length to 1200 and 1800, which ends the loop. A length that did not change means no
    // section was available, and going on would not help.
    do {
        remembered = m_laidLength;
        // A frame time of zero leaves the effects and the game-over countdown where they are,
        // while the physics and the fixed step still advance fully.
        update(0.0f);
    } while (m_progress > m_laidLength && remembered != m_laidLength && ++preRolled < kPreRollSections &&
             !engine::Application::endRequested());

    drainCreationQueue("updaing object creation queue");
    // This comes after the queue, since it places characters only when the sections built so far
    // brought none.
    placeCharactersAtDestination(navigator->destinationSceneId());
    if (const std::shared_ptr<VxModelScreenScene> world = getModel()) {
        // The pre-roll ran with a smoothing of 1; from here on the camera uses the world's own
        // value.
        m_gameField->setSmoothing(world->cameraSmooth());
    }
    settings->save();
}

// Works until the front section is finished and then returns; a section queued behind it waits for
// the next call. A section of 45 objects takes three passes, 20, 20 and 5. A request to end the
// player breaks off the work.
void VxPScreenScene::drainCreationQueue(const char* line)
{
    do {
        log("%s", line);
    } while (!updateCreationQueue() && !engine::Application::endRequested());
}

// Mends the distances and cooldowns of the sections and keeps, in their order, those that can be
// laid. The rest are logged and left out, so later code may rely on a finite width of at least 1.
std::vector<std::shared_ptr<VxModelLevelSection>>
VxPScreenScene::usableSections(const std::vector<std::shared_ptr<VxModelLevelSection>>& sections)
{
    std::vector<std::shared_ptr<VxModelLevelSection>> usable;
    for (const std::shared_ptr<VxModelLevelSection>& section : sections) {
        VxPhysicsGuard::mendAttributes(*section, {"Start Distance", "End Distance", "Play Cooldown"});
        const float width = section->width();
        // An endless width would make the laid length infinite, and no further section would
        // follow.
        if (std::isfinite(width) && width >= kNarrowestSection) {
            usable.push_back(section);
        } else {
            log("[VxPScreenScene] level section %u \"%s\" refused: width %g, a section is at least 1 px wide",
                section->id(), section->name().c_str(), static_cast<double>(width));
        }
    }
    return usable;
}

// ---------------------------------------------------------------------------
// Frame and fixed step

void VxPScreenScene::update(float dt)
{
    VxPScreen::update(dt);
    // A requested restart happens here, before the frame touches its objects, because the reset
    // removes them.
    if (m_pendingRestartMode != 0) {
        const std::int32_t mode = m_pendingRestartMode;
        // Cleared before the call: restart may reset the world, whose pre-roll calls update again,
        // and a mode still set would then restart without end.
        m_pendingRestartMode = 0;
        restart(mode);
    }
    // A wish to pause or resume is taken up between frames, never in the middle of one.
    if (m_wantedPaused != m_paused) {
        setPaused(m_wantedPaused);
    }
    // After the end the world stands still, but the units and power-ups directly on the field
    // still get their idle sounds updated.
    if (m_gameOver && m_gameField != nullptr) {
        for (VxPObject* object : worldObjectsOf(m_gameField)) {
            if (object->objectType() == VxPObject::kTypeUnit || object->objectType() == VxPObject::kTypePowerup) {
                if (auto* asset = dynamic_cast<VxPObjectAsset*>(object)) {
                    asset->updateIdleSound(dt);
                }
            }
        }
    }
    if (m_paused || m_gameOver || m_physicsWorld == nullptr) {
        return;
    }

    // The order is part of the result: the input moves the characters, the camera follows their
    // tracked position, then the physics steps, and fixedStep reads the camera's last move to lay
    // sections and shift the background.
    m_inputController->update(kFixedStep);
    const engine::Vec2 tracked = m_inputController->trackedPosition();
    m_gameField->setTarget(tracked);
    m_gameField->setCharacterBounds(m_inputController->charactersBounds());
    m_gameField->update(kFixedStep);

    // The time scale slows or quickens the physics alone: at 1 a step is 1/60 second, at 0.5 it is
    // 1/120, while fixedStep still gets its full step.
    VxPhysicsGuard::step(m_physicsWorld, m_gameplaySettings->simulationTimeScale() / 60.0f, 6, 6);
    fixedStep(kFixedStep);

    m_effects.update(dt);

    // Copies asked for during the step are made now, because Box2D creates no bodies while its
    // world is stepping.
    updateSpawnQueue();
    // At most one slice of one section per frame; the result does not matter here, as an
    // unfinished section goes on next frame.
    updateCreationQueue();

    if (!m_paused && !m_inputController->hasLiveCharacter()) {
        // With nobody alive, fixedStep lowers the game speed by this much per frame until it
        // reaches 0: from 5 that takes about 50 frames.
        m_speedDrop = 0.1f;
        if (m_uiScreen != nullptr) {
            m_uiScreen->setControlsEnabled(false);
            if (m_uiScreen->model() && m_uiScreen->model()->stopBgmOnDeath()) {
                m_uiScreen->stopBackgroundMusic();
            }
        }
        // The real frame time counts here, so the delay before the end does not depend on the
        // fixed step.
        m_gameOverCountdown -= dt;
        // While a restart is on its way this death has been counted.
        if (m_gameOverCountdown < 0.0f && m_pendingRestartMode == 0 && m_deferredRestartMode == 0) {
            setGameOver(true);
        }
    }
}

void VxPScreenScene::fixedStep(float dt)
{
    // Removed objects are gathered first and taken off after the loop, because removing a child at
    // once would shift the next one into its index and skip it.
    std::vector<VxPObject*> removed;
    // Children are taken by index and counted anew, since an object's update may add others to the
    // field.
    for (std::size_t i = 0; i < m_gameField->getChildrenCount(); ++i) {
        engine::Node* child = m_gameField->getChildren()[i];
        child->update(dt);
        if (auto* object = dynamic_cast<VxPObject*>(child)) {
            removeIfBehind(object);
            if (object->state() == VxPObject::kStateRemoved) {
                removed.push_back(object);
            }
        }
    }
    if (!removed.empty()) {
        // The controller forgets the joints on these bodies before the
        // bodies go.
        m_inputController->removeMotorsOfObjects(removed);
        for (VxPObject* object : removed) {
            if (object->objectType() == VxPObject::kTypeMirror) {
                // The mirror list holds plain pointers, so a mirror leaves it before the field
                // lets it go.
                removeMirror(dynamic_cast<VxPObjectAssetMirror*>(object));
            }
            m_gameField->removeChild(object, true);
        }
    }

    VxPGameplaySettings* gameplay = m_gameplaySettings;
    float speed = gameplay->gameSpeed();
    if (m_speedDrop > 0.0f) {
        speed = std::max(0.0f, speed - m_speedDrop);
    } else {
        speed += gameplay->gameSpeedIncrease();
        // The minimum is applied first, so the maximum wins should the two cross. A speed of 4.98
        // with an increase of 0.05 and a maximum of 5 ends at 5.
        speed = std::max(speed, gameplay->gameSpeedMin());
        speed = std::min(speed, gameplay->gameSpeedMax());
    }
    gameplay->setGameSpeed(speed);

    const engine::Vec2 direction = gameplay->gameplayDirection();
    // The distance along the gameplay direction; movement across it does not count.
    const float d = direction.dot(VxPInputController::getInstance()->trackedPosition());
    if (m_inputController->hasLiveCharacter()) {
        if (m_lastDistance == kNoDistance) {
            m_lastDistance = d;
        } else {
            const float gain = gameplay->scoreMultiplier() * (d - m_lastDistance);
            // Going back scores nothing and leaves the farthest point as the reference. From 100
            // to 90 and on to 110, the way back adds 0 and the last move adds 10 times the
            // multiplier, so no ground is scored twice.
            if (gain >= 0.0f) {
                currentScores().distance.add(gain);
                scoresFor("").distance.add(gain);
                m_lastDistance = d;
            }
        }
    }

    const engine::Vec2 delta = m_gameField->lastMove();
    m_progress += direction.dot(delta);
    // One section at most is laid per step. When the camera is farther ahead than that, the
    // following frames catch up, which is what the pre-roll relies on.
    if (m_progress > m_laidLength) {
        m_laidLength += addLevelSection(nextLevelSection(m_laidLength), m_laidLength);
    }
    for (VxPObjectBackgroundLayer* layer : m_backgroundLayers) {
        layer->scroll(delta.x + delta.y, dt);
        // The layers are children of the moving field, so they are shifted by the camera's own
        // move to stay with the window.
        layer->setPosition(layer->getPosition() + delta);
    }

    if (m_hudNode != nullptr) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        m_hudNode->setPosition(m_gameField->getPosition() - engine::Vec2(window.width * 0.5f, window.height * 0.5f));
    }

    if (m_magnetActive) {
        const engine::Vec2 centre = m_inputController->trackedPosition();
        for (VxPObject* object : worldObjectsOf(m_gameField)) {
            if (object->objectType() != VxPObject::kTypePowerup) {
                continue;
            }
            const float distance = object->getPosition().distance(centre);
            // At this range or beyond, the power-up is left alone.
            if (distance >= kMagnetRange) {
                continue;
            }
            // The share of the distance that remains after this step. At 200 of 400 it is 1 - 0.5
            // cubed = 0.875, so the power-up moves to 175. Near the edge the share approaches 1,
            // so the pull sets in without a jump, and close to the centre it grows strong.
            const double t = 1.0 - std::pow(1.0 - static_cast<double>(distance) / kMagnetRange, 3.0);
            const engine::Vec2 offset = object->getPosition() - centre;
            const engine::Vec2 p(static_cast<float>(centre.x + offset.x * t),
                                 static_cast<float>(centre.y + offset.y * t));
            if (b2Body* body = object->getBody()) {
                // The body is moved and not the node, so a power-up without a body is not pulled.
                // At 0.05 metres per pixel, 200 pixels become 10 metres.
                VxPhysicsGuard::setTransform(body, b2Vec2(p.x * kMetresPerPixel, p.y * kMetresPerPixel),
                                             body->GetAngle());
            }
        }
    }
}

void VxPScreenScene::flash(float duration)
{
    m_effects.flash(duration);
}

void VxPScreenScene::shake(float duration)
{
    m_effects.shake(duration);
}

namespace {

void killEnemiesUnder(engine::Node* node)
{
    for (engine::Node* child : node->getChildren()) {
        auto* unit = dynamic_cast<VxPObjectAsset*>(child);
        // The unit bit is tested with a mask, so spawned copies die too. Units that are hidden or
        // not yet activated are spared, though their children are still searched.
        if (unit && (unit->objectType() & VxPObject::kTypeUnit) != 0 && unit->destroyType() == 1 &&
            unit->isActivated() && unit->isVisible() && unit->unitKind() == 2) {
            unit->setState(VxPObject::kStateDying);
        }
        killEnemiesUnder(child);
    }
}

} // namespace

void VxPScreenScene::killAllEnemies()
{
    if (m_gameField) {
        killEnemiesUnder(m_gameField);
    }
}

// The score is submitted before the world is left. If the navigator cannot open the end screen,
// the scene is not replaced.
void VxPScreenScene::endGame()
{
    VxServices* services = VxServices::getInstance();
    if (services->isGameServicesAvailable()) {
        services->submitScore();
    }
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    if (navigator->goToScene("End", true, 0)) {
        replaceScene(navigator->runningScene());
    }
}

VxPObjectAssetPowerup* VxPScreenScene::findActivePowerup(const std::string& type,
                                                         const VxPObjectAssetPowerup* skip) const
{
    return findActivePowerupIn(m_gameField, type, skip);
}

// The list does not retain the mirror: it must be taken out with removeMirror before it is
// destroyed.
void VxPScreenScene::addMirror(VxPObjectAssetMirror* mirror)
{
    if (mirror)
        m_mirrors.push_back(mirror);
}

void VxPScreenScene::removeMirror(VxPObjectAssetMirror* mirror)
{
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}

void VxPScreenScene::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags)
{
    // The window is drawn first and the mirrors capture afterwards, with the interface hidden so
    // that it does not show in a reflection.
    VxPScreen::visit(renderer, parentTransform, parentFlags);
    captureMirrors(m_uiScreen);
}

void VxPScreenScene::captureMirrors(engine::Node* interfaceScreen)
{
    // A capture draws this screen again, which comes back here through visit; the flag stops that
    // inner call from capturing in turn.
    if (m_capturingMirrors || m_mirrors.empty())
        return;
    m_capturingMirrors = true;
    // A mirror destroyed during a capture leaves the list: walk a copy.
    const std::vector<VxPObjectAssetMirror*> mirrors = m_mirrors;
    for (VxPObjectAssetMirror* mirror : mirrors) {
        // Only the address is compared here, so a mirror that has meanwhile been destroyed is
        // never touched.
        if (std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end())
            continue;
        // The earlier visibility is remembered, so an interface that was already hidden stays
        // hidden after the capture.
        const bool interfaceVisible = interfaceScreen && interfaceScreen->isVisible();
        if (interfaceScreen)
            interfaceScreen->setVisible(false);
        mirror->beginCapture();
        // The world screen again, under the mirror's transform (the other
        // layers of the scene stay out of the reflection). A mirror without
        // a texture (scaled to nothing) captures nothing: the world is not
        // drawn twice into the window.
        if (mirror->renderTexture() && mirror->renderTexture()->isCapturing())
            engine::Node::visit();
        mirror->endCapture();
        if (interfaceScreen)
            interfaceScreen->setVisible(interfaceVisible);
    }
    m_capturingMirrors = false;
}

// Searches the field's direct children and compares the group ids exactly. The teleport that asks
// is in the result when it belongs to the group, so the caller has to pass over it.
std::vector<VxPObject*> VxPScreenScene::findTeleports(float value) const
{
    std::vector<VxPObject*> found;
    if (m_gameField == nullptr) {
        return found;
    }
    for (engine::Node* child : m_gameField->getChildren()) {
        auto* teleport = dynamic_cast<VxPObjectAssetTeleport*>(child);
        if (teleport != nullptr && teleport->objectType() == VxPObject::kTypeTeleport && teleport->groupId() == value) {
            found.push_back(teleport);
        }
    }
    return found;
}

// ---------------------------------------------------------------------------
// Seams of the world flow

void VxPScreenScene::pauseWorld()
{
    // Both flags change together; with one alone, the next update would see a difference and undo
    // the pause.
    m_paused = true;
    m_wantedPaused = true;
    if (m_gameField != nullptr) {
        setAnimationsPaused(m_gameField, true);
    }
    VxSound::pauseSounds(kWorldSounds);
}

void VxPScreenScene::resumeWorld()
{
    m_paused = false;
    m_wantedPaused = false;
    showAds();
    if (m_gameField != nullptr) {
        setAnimationsPaused(m_gameField, false);
    }
    VxSound::resumeSounds(kWorldSounds);
}

void VxPScreenScene::setPaused(bool paused)
{
    if (paused == m_paused) {
        return;
    }
    if (paused) {
        pauseWorld();
    } else {
        resumeWorld();
    }
}

// The health model that counts the lives. The last one found is remembered, so the lives can still
// be counted when the character that brought it is gone.
std::shared_ptr<VxModelComponentHealth> VxPScreenScene::livesModel()
{
    if (m_inputController != nullptr) {
        if (std::shared_ptr<VxModelComponentHealth> health = m_inputController->firstCharacterHealth()) {
            m_livesModel = health;
        }
    }
    return m_livesModel;
}

void VxPScreenScene::setGameOver(bool gameOver)
{
    // A second call for the same end would take another life and submit the score again.
    if (m_gameOver && gameOver) {
        return;
    }
    if (gameOver) {
        if (const std::shared_ptr<VxModelComponentHealth> health = livesModel()) {
            if (health->livesLeft > 0) {
                // With 3 lives, the first two deaths leave 2 and 1 and lead to a restart; the
                // third leaves 0 and goes on to the end below.
                --health->livesLeft;
                if (health->livesLeft > 0) {
                    // Not over: play resumes at the checkpoint.
                    requestRestart(kRestartToUi);
                    return;
                }
            } else {
                health->livesLeft = 0;
            }
        }
    }
    // The flag is set before the rest, so update no longer moves the world. Clearing it starts the
    // play anew.
    m_gameOver = gameOver;
    if (!gameOver) {
        resetWorld();
        showAds();
        return;
    }
    if (m_gameField != nullptr) {
        setAnimationsPaused(m_gameField, true);
    }
    VxServices* services = VxServices::getInstance();
    if (services->isGameServicesAvailable()) {
        services->submitScore();
    }
    if (m_gameField != nullptr) {
        std::vector<VxPObjectAssetPowerup*> powerups;
        collectPowerups(m_gameField, powerups);
        for (VxPObjectAssetPowerup* powerup : powerups) {
            // Each is held until its turn, because the end of one power-up may take others out of
            // the tree while the list still points to them.
            powerup->retain();
        }
        for (VxPObjectAssetPowerup* powerup : powerups) {
            powerup->setState(VxPObject::kStateDying);
            powerup->release();
        }
    }
    VxPSettingsController::getInstance()->save();
    VxScreenNavigator::clearSwitchStates();
    if (m_uiScreen != nullptr) {
        m_uiScreen->setControlsEnabled(false);
    }
    log("[VxPScreenScene] game over");
}

VxPScreenScene* VxPScreenScene::playing()
{
    return dynamic_cast<VxPScreenScene*>(runningScreen());
}

// Starts the world over from its beginning, where a plain reset would go back to the checkpoint.
void VxPScreenScene::onRestartButton(engine::Ref*)
{
    VxPObjectButtonPurchase::rearmPerGamePurchases();
    VxScreenNavigator::clearSwitchStates();
    // The checkpoint is wiped before resetWorld, which would otherwise put the characters back
    // there.
    if (VxCameraState* record = VxPSettingsController::checkpointForWorld()) {
        *record = VxCameraState();
    }
    VxScoreEntry& current = currentScores();
    current.distance.current = 0.0f;
    current.points.current = 0;
    current.coins.current = 0;
    scoresFor("").restoreSnapshot();
    resetWorld();
}

// The mode is a set of bits: 2 takes back the play's gains and the checkpoint, 4 returns to the
// interface's first screen, 6 does both, and 0 does nothing. The world is reset whatever other
// bits are set, provided it is the running screen.
void VxPScreenScene::restart(int mode)
{
    if (mode == 0) {
        return;
    }
    const std::shared_ptr<VxModelComponentHealth> health = livesModel();
    if ((mode & kRestartTakeBack) != 0 && m_model) {
        VxPObjectButtonPurchase::rearmPerGamePurchases();
        const std::string key = m_model->key();
        checkpointTable[key] = VxCameraState();
        VxScoreEntry& total = scoresFor("");
        total.restoreSnapshot();
        VxScoreEntry& played = scoresFor(key);
        played.restoreSnapshot();
        // The play's gains leave the game-wide record, which never goes
        // below 0.
        total.distance.current = std::max(0.0f, total.distance.current - played.distance.current);
        total.points.current = std::max(0, total.points.current - played.points.current);
        total.coins.current = std::max(0, total.coins.current - played.coins.current);
        // The same record as the one subtracted above, so it is cleared only after the subtraction
        // has used its values.
        VxScoreEntry& cleared = scoresFor(key);
        cleared.distance.current = 0.0f;
        cleared.points.current = 0;
        cleared.coins.current = 0;
        // Stored at once, because resetWorld restores the snapshot and would bring the old total
        // back.
        scoresFor("").storeSnapshot();
        if (health) {
            health->livesLeft = health->lives();
        }
    }
    // A play that starts with no lives would end at its first death, so they are filled up.
    if (health && health->livesLeft <= 0) {
        health->livesLeft = health->lives();
    }
    // A world that is not yet on show is left alone here; its own onEnter resets it.
    if (runningScreen() == this) {
        VxScreenNavigator::clearSwitchStates();
        m_gameOver = false;
        resetWorld();
        showAds();
        if ((mode & kRestartToUi) != 0) {
            returnToUiScreen();
        }
    }
    setUiVisible(true);
    VxPSettingsController::getInstance()->save();
}

// Asks for a restart that update carries out at the start of a frame. With an interface screen,
// the request first waits until that screen has finished leaving; until then the deferred mode
// keeps update from counting the same death twice.
void VxPScreenScene::requestRestart(std::int32_t mode)
{
    if (m_uiScreen == nullptr) {
        m_pendingRestartMode = mode;
        return;
    }
    m_deferredRestartMode = mode;
    m_uiScreen->runAfterExit([this] {
        m_pendingRestartMode = m_deferredRestartMode;
        m_deferredRestartMode = 0;
    });
}

void VxPScreenScene::resetSessionScores()
{
    const std::shared_ptr<VxModelScreenScene> world = getModel();
    if (!world) {
        return;
    }
    for (const std::shared_ptr<VxModel>& child : world->children()) {
        // The first score component among the world's direct children decides; any further ones
        // are not looked at.
        if (const auto score = modelCast<VxModelComponentScore>(child)) {
            resetScores(score->resetDistance(), score->resetPoints(), score->resetCoins(), false);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Interface screens over the world

void VxPScreenScene::showCurrentScreen()
{
    // Replaces the interface screen by the navigator's current one and settles whether the world
    // runs under it. Without a parent scene, the new screen's camera is not added anywhere.
    engine::Node* scene = getParent();
    if (m_uiScreen != nullptr) {
        VxPScreenUi* old = m_uiScreen;
        // Forgotten before it is taken down, so nothing called meanwhile reaches the old screen
        // through this pointer.
        m_uiScreen = nullptr;
        // A restart waiting for the old screen's close animation happens
        // now: that animation is never finished.
        if (m_deferredRestartMode != 0) {
            m_pendingRestartMode = m_deferredRestartMode;
            m_deferredRestartMode = 0;
        }
        // The old screen may be running one of its own buttons' actions:
        // it goes at the end of the frame.
        old->retain();
        if (engine::Node* camera = old->uiCameraEntity()) {
            // The camera is a child of the scene, not of the interface screen, and would stay
            // behind otherwise.
            camera->removeFromParent();
        }
        old->removeFromParentAndCleanup(true);
        old->autorelease();
    }
    m_uiScreen = VxPScreenUi::create();
    if (m_uiScreen != nullptr) {
        if (scene != nullptr) {
            if (engine::Node* camera = m_uiScreen->uiCameraEntity()) {
                scene->addChild(camera);
            }
        }
        m_uiScreen->setLocalZOrder(10000);
        showOverlay(m_uiScreen);
    }
    const std::string name = VxScreenNavigator::getInstance()->currentScreenName();
    // A paused world resumes only under a screen it has already been played under. A pause screen
    // is opened while paused and therefore not recorded, so the world stays paused under it; a
    // screen shown over a running world is recorded.
    if (m_paused) {
        if (m_inGameScreens.count(name) != 0) {
            resumeWorld();
        }
    } else {
        m_inGameScreens.insert(name);
    }
    if (m_uiScreen != nullptr) {
        m_uiScreen->update(0.0f);
    }
}

void VxPScreenScene::closeTopScreen(engine::Ref*)
{
    if (VxScreenNavigator::getInstance()->popScreen()) {
        showCurrentScreen();
    }
}

bool VxPScreenScene::returnToUiScreen()
{
    if (!VxScreenNavigator::getInstance()->resetToUiScreen()) {
        return false;
    }
    // With the list emptied, a paused world would stay paused under the first screen. It is
    // therefore resumed before that screen shows, and showCurrentScreen then records the screen
    // again.
    m_inGameScreens.clear();
    if (m_paused) {
        resumeWorld();
    }
    showCurrentScreen();
    return true;
}

void VxPScreenScene::resumeFromOverlay()
{
    if (m_paused) {
        resumeWorld();
    }
    setUiVisible(true);
    resetObjects();
    playBackgroundMusic();
}

void VxPScreenScene::keyBackClicked()
{
    log("[VxPScreenScene] - key back clicked");
    // The back key has three meanings in turn: after the end the interface screen handles it; in
    // running play with a pause button it pauses; otherwise it closes the top screen.
    if (m_gameOver) {
        if (m_uiScreen != nullptr) {
            m_uiScreen->keyBackClicked();
        }
        return;
    }
    if (m_uiScreen != nullptr && m_uiScreen->findButtonByAction("kPauseButton") != nullptr && !m_paused) {
        // Without a button, the screen to open is the one named "Pause".
        onPauseButton(nullptr);
        return;
    }
    if (VxScreenNavigator::getInstance()->popScreen()) {
        showCurrentScreen();
    }
}

void VxPScreenScene::keyPressed(int keyCode)
{
    if (const int action = actionForKey(keyCode, true)) {
        if (m_inputController != nullptr) {
            m_inputController->actionPressed(action, nullptr);
        }
    }
}

void VxPScreenScene::keyReleased(int keyCode)
{
    if (const int action = actionForKey(keyCode, false)) {
        if (m_inputController != nullptr) {
            m_inputController->actionReleased(action, nullptr);
        }
    }
}

void VxPScreenScene::onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event*)
{
    keyPressed(static_cast<int>(keyCode));
}

void VxPScreenScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*)
{
    keyReleased(static_cast<int>(keyCode));
}

void VxPScreenScene::setTouchEnabled(bool enabled)
{
    engine::Layer::setTouchEnabled(enabled);
    if (auto* layer = dynamic_cast<engine::Layer*>(getChildByTag(77))) {
        layer->setTouchEnabled(enabled);
    }
}

void VxPScreenScene::removeChild(engine::Node* child, bool cleanup)
{
    if (child != nullptr && child == m_uiScreen) {
        // The interface screen can be removed by a caller that knows nothing of this pointer, so
        // it is cleared here.
        m_uiScreen = nullptr;
    }
    VxPScreen::removeChild(child, cleanup);
}

bool VxPScreenScene::hasBannerAds()
{
    if (m_uiScreen != nullptr) {
        return m_uiScreen->hasBannerAds();
    }
    return VxPScreen::hasBannerAds();
}

void VxPScreenScene::openNextScreen(const std::shared_ptr<VxModelObjectButton>& button)
{
    if (!button) {
        return;
    }
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    if (navigator->goToScene(button->name(), false, 0)) {
        replaceScene(navigator->runningScene());
    }
}

void VxPScreenScene::jumpToScreen(const std::string& name, bool pause, int mode, bool restart)
{
    if (m_uiScreen != nullptr && m_uiScreen->phase() == 2) {
        return;
    }
    // The values are captured by copy, since the jump may run only after the interface screen has
    // left, long after the caller's arguments are gone.
    auto jump = [this, name, pause, mode, restart] {
        // A new world releases this one's scene: the world stays until the
        // end of the frame.
        retain();
        VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
        // A name the navigator knows as an interface screen opens over this world, and the pause
        // argument applies. Otherwise a whole scene is opened, and the mode and the restart apply
        // instead.
        if (navigator->pushScreen(name, true)) {
            // This comes before the screen is shown, because showCurrentScreen decides by the
            // paused state whether to record the screen.
            setPaused(pause);
            showCurrentScreen();
        } else if (navigator->goToScene(name, false, mode)) {
            if (engine::Scene* scene = navigator->runningScene()) {
                if (restart) {
                    if (VxPScreenScene* world = navigator->screenScene()) {
                        // The value 2 takes back the new world's earlier gains and its checkpoint,
                        // before its scene is shown.
                        world->restart(2);
                    }
                }
                replaceScene(scene);
            }
        }
        autorelease();
    };
    if (m_uiScreen != nullptr) {
        m_uiScreen->runAfterExit(jump);
    } else {
        jump();
    }
}

std::shared_ptr<VxModelScreen> VxPScreenScene::screenModelForKey(const std::string& key) const
{
    return worldModelForKey(key);
}

// Gives the first character a power-up as if it had been picked up: one is made at the tracked
// position, touched and activated at once. Without a power-up or a field it answers false; without
// a character there is no contact, but the power-up is still made.
bool VxPScreenScene::collectCoin(const std::shared_ptr<VxModelAssetPowerup>& powerup, bool aboveCharacter)
{
    if (!powerup || m_gameField == nullptr) {
        return false;
    }
    auto model = std::static_pointer_cast<VxModelObjectAssetPowerup>(createVxModelObjectAssetPowerup());
    model->setAsset(powerup);
    auto* object = new VxPObjectAssetPowerup(model);
    object->autorelease();
    object->setPosition(m_inputController->trackedPosition());
    // One z order above or below the first character, so it draws just in front of or behind it.
    const int z = m_inputController->firstCharacterZOrder() + (aboveCharacter ? 1 : -1);
    m_gameField->addChild(object, z);
    object->setGameField(m_gameField);
    if (!m_inputController->characters().empty()) {
        // Taken at once by the first character.
        object->beginContact(m_inputController->characters().front(), nullptr, 1);
    }
    object->setState(VxPObject::kStateActive);
    object->initPhysics(m_physicsWorld, 1, z);
    object->update(0.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Level sections

std::shared_ptr<VxModelLevelSection> VxPScreenScene::sectionWithId(std::int64_t id) const
{
    // A negative id means no section; the cast below would turn -1 into 4294967295 and search for
    // that.
    if (id < 0) {
        return nullptr;
    }
    return VxModelController::getInstance()->getModelAs<VxModelLevelSection>(static_cast<std::uint32_t>(id));
}

// Queues a section for building and returns its width, which callers add to the laid length; no
// section gives 0. Nothing is built here: updateCreationQueue does that a slice at a time.
float VxPScreenScene::addLevelSection(const std::shared_ptr<VxModelLevelSection>& section, float distance)
{
    if (!section) {
        return 0.0f;
    }
    log("add level section: %u", section->id());
    // Kept on the section for saveCheckpoint, which reads it back. A section laid again keeps the
    // newest distance.
    section->setLayDistance(distance);
    CreationEntry entry;
    // With the direction (1, 0) and a distance of 1200, all the section's objects are shifted by
    // (1200, 0).
    entry.offset = m_gameplaySettings->gameplayDirection() * distance;
    entry.section = section;
    m_creationQueue.push_back(std::move(entry));
    return section->width();
}

void VxPScreenScene::startLevelSections()
{
    if (m_levelSections.empty()) {
        return;
    }
    // The first section becomes the destination, so the next reset starts there too unless the
    // navigator is given another.
    VxScreenNavigator::getInstance()->setDestinationSceneId(m_levelSections.front()->id());
    m_laidLength += addLevelSection(m_levelSections.front(), m_laidLength);
    drainCreationQueue("[start] updaing object creation queue");
}

// Picks at random a section that may be laid at the distance, or none. Asking has effects: the
// chosen section's cooldown starts, and a search without candidates lowers the cooldowns, so
// callers that merely look ahead change later choices.
std::shared_ptr<VxModelLevelSection> VxPScreenScene::nextLevelSection(float distance)
{
    if (m_levelSections.empty()) {
        return nullptr;
    }
    const auto candidates = [this, distance] {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < m_levelSections.size(); ++i) {
            const VxModelLevelSection& section = *m_levelSections[i];
            // Init sections and muted ones are never laid this way.
            if (section.initSection() || section.muted()) {
                continue;
            }
            const float start = section.startDistance();
            const float end = section.endDistance();
            // The range includes its start but not its end: from 1000 to 3000, the distance 1000
            // fits and 3000 does not. A negative end leaves the range open, and a solo section
            // fits at any distance.
            const bool inRange =
                (start <= distance && distance < end) || (start <= distance && end < 0.0f) || section.solo();
            if (inRange && section.remainingCooldown() <= 0) {
                found.push_back(i);
            }
        }
        return found;
    };
    std::vector<std::size_t> found = candidates();
    // When all fitting sections are cooling down, time is moved on for them: a lone section with 3
    // left is found after three rounds. After 21 rounds the search gives up, which also covers a
    // distance no section fits.
    for (int retry = 0; found.empty() && retry < 21; ++retry) {
        for (const std::shared_ptr<VxModelLevelSection>& section : m_levelSections) {
            if (section->remainingCooldown() > 0) {
                section->setRemainingCooldown(section->remainingCooldown() - 1);
            }
        }
        found = candidates();
    }
    if (found.empty()) {
        return nullptr;
    }
    const std::shared_ptr<VxModelLevelSection>& chosen =
        m_levelSections[found[static_cast<std::size_t>(VxRandom::next()) % found.size()]];
    // Set on choosing, so the section is passed over until its cooldown has run down again.
    chosen->setRemainingCooldown(chosen->playCooldown());
    return chosen;
}

// Builds the next slice of the front section. True means that this section is finished or that
// there was none; false means it goes on at the next call.
bool VxPScreenScene::updateCreationQueue()
{
    if (m_creationQueue.empty()) {
        return true;
    }
    CreationEntry& entry = m_creationQueue.front();
    const std::vector<std::shared_ptr<VxModel>>& children = entry.section->objectList();
    std::int32_t built = 0;
    while (static_cast<std::size_t>(entry.nextChild) < children.size()) {
        // The limit counts entries of the list, hidden ones included. With exactly 40 entries the
        // second call finishes the section.
        if (built == kObjectsPerFrame) {
            return false;
        }
        const std::shared_ptr<VxModel>& child = children[static_cast<std::size_t>(entry.nextChild)];
        if (std::shared_ptr<VxModelObject> object = modelKindCast<VxModelObject>(child)) {
            if (!object->hidden()) {
                buildSectionChild(entry, object);
            }
        }
        ++entry.nextChild;
        ++built;
    }

    // Taken out of the queue before the joining starts, so the front is the next section from here
    // on.
    CreationEntry done = std::move(m_creationQueue.front());
    m_creationQueue.erase(m_creationQueue.begin());
    // The section's linkers join the objects built for it.
    std::map<const VxModelObject*, VxPObject*> byModel;
    for (engine::Node* node : done.createdObjects) {
        if (auto* object = dynamic_cast<VxPObject*>(node)) {
            // The objects were held still while their section was incomplete, possibly over
            // several frames; now they may move together.
            object->setMovable(true);
            byModel.emplace(object->getModel().get(), object);
        }
    }
    for (const std::shared_ptr<VxModel>& model : done.section->children()) {
        const std::shared_ptr<VxModelLinker> linker = modelCast<VxModelLinker>(model);
        if (!linker) {
            continue;
        }
        const auto a = byModel.find(linker->objectA().get());
        const auto b = byModel.find(linker->objectB().get());
        // A linker is skipped when either of its ends was not built, for instance because its
        // model is hidden.
        if (a != byModel.end() && b != byModel.end()) {
            joinLinked(linker, a->second, b->second);
        }
    }
    for (engine::Node* object : done.createdObjects) {
        // The references kept the objects valid over the frames of building, even if one left the
        // field in between.
        object->release();
    }
    return true;
}

// Builds one object of a section, shifted by the section's offset. Labels, buttons and groups each
// need their own way onto the field; anything else is built by createSectionObject. What goes into
// the entry is retained until the section is finished.
void VxPScreenScene::buildSectionChild(CreationEntry& entry, const std::shared_ptr<VxModelObject>& child)
{
    if (std::shared_ptr<VxModelObjectLabel> label = modelCast<VxModelObjectLabel>(child)) {
        VxPObjectText* text = VxPObjectText::create(label);
        if (text == nullptr) {
            return;
        }
        text->setPosition(label->positionAt(0.0f, 0) + entry.offset);
        text->setTag(static_cast<int>(label->id()));
        m_gameField->addChild(text, zDepthOf(*label));
        text->setGameField(m_gameField);
        text->update(0.0f);
        text->retain();
        entry.createdObjects.push_back(text);
        return;
    }
    if (std::shared_ptr<VxModelObjectButton> buttonModel = modelKindCast<VxModelObjectButton>(child)) {
        VxPObjectButton* button = VxPObjectButton::createFromModel(buttonModel, this);
        if (button == nullptr) {
            return;
        }
        engine::Menu* menu = engine::Menu::create();
        // At zero the button's position is also its position on the field, so the section's offset
        // can simply be added.
        menu->setPosition(engine::Vec2::ZERO);
        menu->addChild(button);
        // Its place (on the edge it sticks to, when it does) in the section.
        button->setPosition(button->getPosition() + entry.offset);
        m_gameField->addChild(menu, zDepthOf(*buttonModel));
        button->retain();
        entry.createdObjects.push_back(button);
        return;
    }
    if (modelCast<VxModelObjectGroup>(child)) {
        VxPObjectGroup* group = VxPObjectGroup::create(child);
        m_gameField->addChild(group);
        group->setGameField(m_gameField);
        // The members are placed like the section's own objects.
        for (const std::shared_ptr<VxModel>& member : child->children()) {
            // The members hang on the field beside the group, not under it. They are not entered
            // in the list, so the section's linkers do not look for them.
            const std::shared_ptr<VxModelObject> memberModel = modelKindCast<VxModelObject>(member);
            if (memberModel && !memberModel->hidden()) {
                createObjectFromModel(memberModel, nullptr, memberModel->positionAt(0.0f, 0) + entry.offset,
                                      memberModel->rotationAt(0.0f, 0));
            }
        }
        return;
    }
    VxPObjectAsset* object =
        createSectionObject(child, static_cast<std::int32_t>(entry.section->id()), entry.offset, false);
    if (object != nullptr) {
        // Held still until updateCreationQueue has finished the whole section.
        object->setMovable(false);
        object->retain();
        entry.createdObjects.push_back(object);
    }
}

// Joins two built objects either by hanging B under A or by a revolute joint at B's position.
// Text, objects with a linear movement and spawners are hung, as their place comes from elsewhere
// than a jointed body; the others need bodies on both sides.
void VxPScreenScene::joinLinked(const std::shared_ptr<VxModelLinker>& linker, VxPObject* a, VxPObject* b)
{
    auto* assetA = dynamic_cast<VxPObjectAsset*>(a);
    auto* assetB = dynamic_cast<VxPObjectAsset*>(b);
    const bool rehang =
        b->objectType() == VxPObject::kTypeText || (assetB && assetB->hasLinearMovement()) || b->isSpawner();
    if (rehang) {
        // B keeps its place on the screen, now relative to A.
        const engine::Mat4 relative = a->getWorldToNodeTransform() * b->getNodeToWorldTransform();
        b->retain();
        b->removeFromParentAndCleanup(false);
        // The node's own placement is set to nothing, because the relative transform already
        // contains it and it would otherwise count twice.
        b->setPosition(engine::Vec2::ZERO);
        b->setRotation(0.0f);
        b->setScale(1.0f);
        b->setAdditionalTransform(relative);
        a->addChild(b, b->getLocalZOrder());
        b->release();
        if (b->objectType() != VxPObject::kTypeText && assetB != nullptr) {
            // Tells the asset that its parent now carries it.
            assetB->setCarried(true);
        }
        return;
    }
    if (assetA != nullptr && assetA->getBody() == nullptr) {
        // The joint needs a body on both sides, so a body not yet made is made now.
        assetA->initPhysics(m_physicsWorld, 0, 0);
    }
    if (assetB != nullptr && assetB->getBody() == nullptr) {
        assetB->initPhysics(m_physicsWorld, 0, 0);
    }
    // Box2D creates no joints while its world is stepping, and a joint needs both bodies; in
    // either case the two stay unjoined.
    if (a->getBody() == nullptr || b->getBody() == nullptr || m_physicsWorld->IsLocked()) {
        return;
    }
    const engine::Vec2& anchor = b->getPosition();
    b2RevoluteJointDef definition;
    // The anchor goes from pixels to metres: B at (200, 100) gives (10, 5).
    definition.Initialize(a->getBody(), b->getBody(), b2Vec2(anchor.x * kMetresPerPixel, anchor.y * kMetresPerPixel));
    definition.maxMotorTorque = linker->torque();
    if (linker->buttonActivated()) {
        // The motor runs but its speed stays at the default 0, so it holds the joint up to its
        // torque until the input controller drives it.
        definition.enableMotor = true;
    } else {
        // A speed of 0 leaves a free hinge. Box2D counts counterclockwise as positive, so with the
        // minus sign a positive speed turns clockwise.
        definition.enableMotor = linker->speed() != 0.0f;
        definition.motorSpeed = -linker->speed();
    }
    auto* joint = static_cast<b2RevoluteJoint*>(m_physicsWorld->CreateJoint(&definition));
    if (linker->buttonActivated()) {
        // The controller now holds the joint's pointer, which is why fixedStep makes it forget the
        // motors before bodies are removed.
        m_inputController->addMotor(VxPInputController::Motor{joint, linker});
    }
    log("Created motor at: %f %f", anchor.x, anchor.y);
}

// Makes an object on the field and returns it, or null. With a parent, the position and rotation
// arguments are not used: the object takes its place from the parent's transform.
VxPObjectAsset* VxPScreenScene::createObjectFromModel(const std::shared_ptr<VxModelObject>& model, VxPObject* parent,
                                                      const engine::Vec2& position, float rotation)
{
    VxPObjectAsset* object = createAssetObject(model);
    if (object == nullptr) {
        return nullptr;
    }
    // At zero, the product with the parent's transform puts the object at the parent's own origin.
    object->setPosition(engine::Vec2::ZERO);
    m_gameField->addChild(object, zDepthOf(*model));
    if (parent != nullptr) {
        const Affine t = affineOf(parent->getNodeToParentTransform() * object->getNodeToParentTransform());
        object->setPosition(t.tx, t.ty);
        object->setRotation(rotationOf(t));
        // The scale is the length of the transformed axis, so a turn does not change it: an axis
        // sent to (0, 2) gives 2.
        object->setScaleX(std::hypot(t.m11, t.m12));
        object->setScaleY(std::hypot(t.m21, t.m22));
    } else {
        object->setPosition(position);
        object->setRotation(rotation);
    }
    object->setSpawner(model->kindQueryFlag());
    object->setGameField(m_gameField);
    object->initPhysics(m_physicsWorld, 1, 0);
    // A character cannot be played without a body, so it is taken off again; other objects may do
    // without one.
    if (object->objectType() == VxPObject::kTypeCharacter && object->getBody() == nullptr) {
        object->setState(VxPObject::kStateRemoved);
        object->removeFromParent();
        return nullptr;
    }
    object->update(0.0f);
    return object;
}

// Moves an object onto the field so that it keeps the place, turn and size it has under the given
// parent. Without a parent its own placement stands and it gets the z order 1000.
void VxPScreenScene::addObject(VxPObject* object, engine::Node* parent)
{
    if (object == nullptr) {
        return;
    }
    int z = 1000;
    if (parent != nullptr) {
        const engine::Mat4 toField = m_gameField->getWorldToNodeTransform() * parent->getNodeToWorldTransform();
        const Affine t = affineOf(toField * object->getNodeToParentTransform());
        object->setPosition(t.tx, t.ty);
        object->setRotation(rotationOf(t));
        // The signs complete the angle, which reaches only from -90 to 90: a turn of 120 comes out
        // as -60 with both scales negative, which is the same placement.
        object->setScaleX(std::copysign(std::hypot(t.m11, t.m12), t.m11));
        object->setScaleY(std::copysign(std::hypot(t.m21, t.m22), t.m22));
        z = object->getLocalZOrder();
        if (parent->getParent() != m_gameField && parent->getParent() != nullptr &&
            parent->getParent()->getParent() != nullptr) {
            // A parent that lies deeper in the tree adds its own parent's z order, since the
            // object no longer draws inside that node.
            z += parent->getParent()->getLocalZOrder();
        }
    }
    m_gameField->addChild(object, z);
    object->setGameField(m_gameField);
    if (auto* asset = dynamic_cast<VxPObjectAsset*>(object)) {
        asset->initPhysics(m_physicsWorld, 1, z);
    }
}

// Puts off the making of a copy to updateSpawnQueue, because this may be called while the physics
// world is stepping. Source and parent are retained until the entry is worked off or dropped, and
// the callback gets the copy, or null when none is made.
void VxPScreenScene::queueSpawn(VxPObjectAsset* source, VxPObject* parent, const engine::Vec2& position, float rotation,
                                std::function<void(VxPObjectAsset* copy)> made)
{
    if (source == nullptr) {
        if (made) {
            made(nullptr);
        }
        return;
    }
    source->retain();
    if (parent != nullptr) {
        parent->retain();
    }
    SpawnEntry entry;
    entry.source = source;
    // Damping and velocity are read now, as the source may have lost its body by the time the copy
    // is made.
    if (b2Body* body = source->getBody()) {
        entry.linearDamping = body->GetLinearDamping();
        entry.velocity = engine::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
    }
    entry.parent = parent;
    entry.position = position;
    entry.rotation = rotation;
    entry.made = std::move(made);
    m_spawnQueue.push_back(std::move(entry));
}

void VxPScreenScene::updateSpawnQueue()
{
    std::vector<SpawnEntry> queue;
    // Entries asked for while copies are being made go into the emptied queue and wait for the
    // next frame, so copies that spawn copies cannot keep this loop running.
    queue.swap(m_spawnQueue);
    for (SpawnEntry& entry : queue) {
        const std::shared_ptr<VxModelObject> model = entry.source->getModel();
        // Once the player is asked to end, the rest are let go unmade.
        VxPObjectAsset* copy = model && !engine::Application::endRequested()
                                   ? createObjectFromModel(model, entry.parent, entry.position, entry.rotation)
                                   : nullptr;
        if (copy != nullptr) {
            if (b2Body* body = copy->getBody()) {
                body->SetLinearDamping(entry.linearDamping);
                VxPhysicsGuard::setLinearVelocity(body, b2Vec2(entry.velocity.x, entry.velocity.y));
                if (entry.velocity != engine::Vec2::ZERO) {
                    body->SetAwake(true);
                }
            }
            copy->setTag(entry.source->getTag());
            // A further bit beside the object's kind: tests by mask still see the kind, while
            // comparisons of the whole type no longer match.
            copy->setObjectType(copy->objectType() | VxPObject::kTypeSpawnedCopy);
            for (const std::shared_ptr<VxModelLinker>& linker : VxModelLinker::linkersOf(model, false)) {
                // Only linkers in which the source is A bring a companion along; where it is B,
                // the copy stays alone.
                if (linker->objectA() != model || !linker->objectB()) {
                    continue;
                }
                const std::shared_ptr<VxModelObject> modelB = linker->objectB();
                // The companion keeps its distance from the models: with A at (100, 50), B at
                // (160, 50) and the copy at (700, 80), it is placed at (760, 80).
                const engine::Vec2 place =
                    copy->getPosition() + (modelB->positionAt(0.0f, 0) - model->positionAt(0.0f, 0));
                VxPObject* companion = nullptr;
                if (std::shared_ptr<VxModelObjectLabel> label = modelCast<VxModelObjectLabel>(modelB)) {
                    if (VxPObjectText* text = VxPObjectText::create(label)) {
                        text->setPosition(place);
                        m_gameField->addChild(text, zDepthOf(*label));
                        text->setGameField(m_gameField);
                        companion = text;
                    }
                } else {
                    companion = createObjectFromModel(modelB, nullptr, place, modelB->rotationAt(0.0f, 0));
                }
                if (companion != nullptr) {
                    companion->setMovable(false);
                    joinLinked(linker, copy, companion);
                }
            }
        }
        if (entry.made) {
            // Called while source and parent are still held, so the callback may use both.
            entry.made(copy);
        }
        if (entry.parent != nullptr) {
            entry.parent->release();
        }
        entry.source->release();
    }
}

// Marks an object as removed once it lies wholly behind the window or beyond its sides by the set
// margins; fixedStep then takes it off. Nothing is removed for being too far ahead, since sections
// are laid there.
void VxPScreenScene::removeIfBehind(VxPObject* object)
{
    const std::int32_t type = object->objectType();
    const std::int32_t state = object->state();
    // Backgrounds, texts, groups, characters that are not dying and power-ups still at work stay
    // wherever they are.
    if (type == VxPObject::kTypeBackground || (type == VxPObject::kTypeCharacter && state != VxPObject::kStateDying) ||
        state == VxPObject::kStateRemoved || type == VxPObject::kTypeText ||
        (type == VxPObject::kTypePowerup && state == VxPObject::kStateActive) || type == VxPObject::kTypeGroup) {
        return;
    }
    for (VxPObject* child : worldObjectsOf(object)) {
        // An object that carries an active power-up stays too, because the power-up would go with
        // it.
        if (child->objectType() == VxPObject::kTypePowerup && child->state() == VxPObject::kStateActive) {
            return;
        }
    }
    const float back = m_gameplaySettings->backDeletionThreshold();
    const float sides = m_gameplaySettings->sidesDeletionThreshold();
    // A threshold of -1 switches that check off.
    const bool backEnabled = back != -1.0f;
    const bool sidesEnabled = sides != -1.0f;
    const float backMargin = backEnabled ? back : 300.0f;
    const float sideMargin = sidesEnabled ? sides : 550.0f;

    // The window's rectangle grown by the margins, with the gameplay
    // direction pointing to +x (the back edge is at -x), in window space
    // around the window centre.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float halfW = window.width * 0.5f;
    const float halfH = window.height * 0.5f;
    // In a window 960 wide with a threshold of 300, the back edge is at -480 - 300 = -780.
    const float backX = -halfW - backMargin;
    const float top = halfH + sideMargin;
    const float bottom = -halfH - sideMargin;

    // The object's bounding box centre in that frame: from game-field
    // coordinates to window coordinates, then turned back by the gameplay
    // angle.
    const engine::Rect box = object->boundingRect();
    const engine::Vec2 centreInField(box.getMidX(), box.getMidY());
    const engine::Vec2 fieldPosition = m_gameField->getPosition();
    const engine::Vec2 onWindow = centreInField + fieldPosition - engine::Vec2(halfW, halfH);
    const float angle = m_gameplaySettings->gameplayAngleDirection() * 0.017453292f;
    // The gameplay direction is forAngle(-angle): turning by +angle brings
    // it onto +x.
    const engine::Vec2 local = onWindow.rotateByAngle(engine::Vec2::ZERO, angle);
    // Half the longer side serves for both axes, so the object's turn need not be known. A box of
    // 200 by 80 gives 100, and it is behind the edge at -780 once its centre is below -880.
    const float halfLength = std::max(box.size.width, box.size.height) * 0.5f;

    bool beyond = false;
    if (backEnabled && local.x + halfLength < backX) {
        beyond = true;
    }
    if (sidesEnabled && (local.y - halfLength > top || local.y + halfLength < bottom)) {
        beyond = true;
    }
    if (beyond) {
        object->setState(VxPObject::kStateRemoved);
    }
}

// Brings in the characters when the sections built so far had none. They come from the init
// sections, which nextLevelSection never lays, and stand at their own positions without an offset.
// An unknown destination places nobody.
void VxPScreenScene::placeCharactersAtDestination(std::uint32_t sectionId)
{
    if (!m_inputController->characters().empty() || !sectionWithId(sectionId)) {
        return;
    }
    const std::shared_ptr<VxModelScreenScene> world = getModel();
    if (!world) {
        return;
    }
    // The world's full list is searched, including sections that usableSections left out as too
    // narrow.
    for (const std::shared_ptr<VxModelLevelSection>& section : world->sections()) {
        if (!section->initSection()) {
            continue;
        }
        for (const std::shared_ptr<VxModel>& child : section->objectList()) {
            const auto character = modelCast<VxModelObjectAssetCharacter>(child);
            if (character && !character->hidden()) {
                createSectionObject(character, static_cast<std::int32_t>(section->id()), engine::Vec2::ZERO, false);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Checkpoints

VxPObjectAsset* VxPScreenScene::createSectionObject(const std::shared_ptr<VxModelObject>& model, std::int32_t sectionId,
                                                    const engine::Vec2& offset, bool skipForeignCharacters)
{
    VxPObjectAsset* object = createAssetObject(model);
    if (object == nullptr) {
        return nullptr;
    }
    if (skipForeignCharacters && object->objectType() == VxPObject::kTypeCharacter &&
        static_cast<std::uint32_t>(sectionId) != VxScreenNavigator::getInstance()->destinationSceneId()) {
        object->setState(VxPObject::kStateRemoved);
        return nullptr;
    }
    object->setSpawner(model->kindQueryFlag());
    // A checkpoint power-up carries the id of its section, by which findCheckpointPowerup puts
    // them in order.
    object->setCheckpointValue(sectionId);
    object->setPosition(
        VxPhysicsGuard::fromData(object->getPosition(), engine::Vec2::ZERO, *model, "Position", kMetresPerPixel) +
        offset);
    object->setTag(static_cast<int>(model->id()));
    if (isCheckpointPowerup(object)) {
        const CameraState* record = VxPSettingsController::checkpointForWorld();
        // The checkpoint that was taken last is not built again, as the restored characters would
        // stand right on it. The positions are compared exactly.
        if (record != nullptr && object->getPosition() == record->characterPosition) {
            return nullptr;
        }
    }
    m_gameField->addChild(object, zDepthOf(*model));
    object->setGameField(m_gameField);
    // The object is on the field and knows it before its body is made, and the first update comes
    // after both.
    object->initPhysics(m_physicsWorld, 1, zDepthOf(*model));
    object->update(0.0f);
    if (object->objectType() == VxPObject::kTypeMirror) {
        // Registered so that captureMirrors gives it a reflection; fixedStep takes it out again.
        addMirror(dynamic_cast<VxPObjectAssetMirror*>(object));
    }
    return object;
}

// Records where a restart begins: the section, its lay distance, the characters' place and the
// camera. The scores are snapshot at the same moment, because resetWorld restores both together.
// Without a record for this world nothing is saved.
void VxPScreenScene::saveCheckpoint(const engine::Vec2& position, std::int32_t sectionId)
{
    CameraState* record = VxPSettingsController::checkpointForWorld();
    if (record == nullptr) {
        return;
    }
    if (const std::shared_ptr<VxModelLevelSection> section = sectionWithId(sectionId)) {
        record->distance = section->layDistance();
    }
    record->characterPosition = position;
    record->sectionId = sectionId;
    // A far point on the gameplay direction, which with the origin gives the line the camera
    // travels along.
    const engine::Vec2 far = m_gameplaySettings->gameplayDirection() * 100000000.0f;
    // Only the way along the direction counts, and the field moves against it. With the direction
    // (1, 0), characters that started at (200, 100) and a checkpoint at (1500, 300), the
    // difference is (1300, 200) and the camera position (-1300, 0).
    record->cameraPosition =
        -projectPointOnLine(engine::Vec2::ZERO, far, position - m_inputController->initialCharactersPosition());
    currentScores().storeSnapshot();
    scoresFor("").storeSnapshot();
    VxPSettingsController::getInstance()->save();
}

// The checkpoint power-up not yet activated with the lowest section id, at any depth under the
// node, or under the field when the node is null.
VxPObjectAsset* VxPScreenScene::findCheckpointPowerup(engine::Node* node) const
{
    engine::Node* root = node != nullptr ? node : m_gameField;
    VxPObjectAsset* best = nullptr;
    std::vector<engine::Node*> pending(root->getChildren().begin(), root->getChildren().end());
    // Depth first, in child order.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        engine::Node* current = pending.back();
        pending.pop_back();
        auto* asset = dynamic_cast<VxPObjectAsset*>(current);
        // A negative value marks no section and is passed over. Among equal values the first in
        // tree order stays, since only a smaller one replaces it.
        if (asset != nullptr && !asset->isActivated() && isCheckpointPowerup(asset) && asset->checkpointValue() >= 0 &&
            (best == nullptr || asset->checkpointValue() < best->checkpointValue())) {
            best = asset;
        }
        const std::vector<engine::Node*>& children = current->getChildren();
        // Pushed in reverse so that the first child is taken from the end of the list first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return best;
}

// Activates the next checkpoint. One that is already built is preferred; otherwise the sections
// still to come are drawn one after another, as the play would lay them, until one contains a
// checkpoint, and that object alone is built.
void VxPScreenScene::nextCheckpoint()
{
    if (VxPObjectAsset* found = findCheckpointPowerup(nullptr)) {
        found->setState(VxPObject::kStateActive);
        log("Checkpoint powerup activated for object that already created with distance: %f",
            static_cast<double>(found->checkpointValue()));
        return;
    }
    std::map<const VxModelLevelSection*, int> visits;
    float t = m_laidLength;
    while (t <= 1000000.0f) {
        const std::shared_ptr<VxModelLevelSection> section = nextLevelSection(t);
        if (!section || section->objectList().empty()) {
            // No section fits here, or it is empty, so the search moves on by a fixed step instead
            // of a width.
            t += 100.0f;
            continue;
        }
        const auto visited = visits.find(section.get());
        if (visited == visits.end()) {
            visits.emplace(section.get(), 0);
        } else if (++visited->second >= 11) {
            log("Warning: checkpoint powerup NOT found");
            return;
        }
        for (const std::shared_ptr<VxModel>& child : section->objectList()) {
            const auto asset = modelKindCast<VxModelObjectAsset>(child);
            const auto powerup = asset ? modelCast<VxModelAssetPowerup>(asset->asset()) : nullptr;
            if (!powerup || powerup->powerupType() != kCheckpointType) {
                continue;
            }
            // Placed where it would stand if its section were laid at this distance.
            VxPObjectAsset* object = createSectionObject(asset, static_cast<std::int32_t>(section->id()),
                                                         m_gameplaySettings->gameplayDirection() * t, false);
            if (object != nullptr) {
                object->setState(VxPObject::kStateActive);
            }
            log("Checkpoint powerup activated for object that was not creatied at distance %f", static_cast<double>(t));
            return;
        }
        // The next section is sought where this one would end.
        t += section->width();
    }
}

// Rebuilds the level around a checkpoint: the section before it, its own section, then the
// characters, the camera and the background. It works on the laid length directly, so the pre-roll
// in resetWorld goes on from the checkpoint.
void VxPScreenScene::restoreCheckpoint(const CameraState& record)
{
    const float saved = m_laidLength;
    m_laidLength = record.distance;
    // A section that fits 100 before the checkpoint's distance fills the view behind the
    // characters.
    const std::shared_ptr<VxModelLevelSection> before = nextLevelSection(record.distance - 100.0f);
    if (before && !before->initSection()) {
        // Laid so that it ends where the checkpoint's section begins: with a distance of 5000 and
        // a width of 800, it starts at 4200 and the length is 5000 again.
        m_laidLength -= before->width();
        m_laidLength += addLevelSection(before, m_laidLength);
    }
    // Finished before the next section is queued, because one call works off one section.
    drainCreationQueue("updaing object creation queue");
    const std::shared_ptr<VxModelLevelSection> own = sectionWithId(record.sectionId);
    if (own && !own->initSection()) {
        m_laidLength += addLevelSection(own, m_laidLength);
    } else {
        // Without the checkpoint's own section, the length laid before the restore counts again.
        m_laidLength = saved;
    }
    drainCreationQueue("updaing object creation queue");

    // The characters are moved once the ground around the checkpoint has been built.
    m_inputController->placeCharacters(record.characterPosition);
    log("Restore Camera Positon: %f %f", static_cast<double>(record.cameraPosition.x),
        static_cast<double>(record.cameraPosition.y));
    m_gameField->setPosition(record.cameraPosition);
    // Progress advances by the camera's way from the start: 1400 and a camera at (-1300, 0) give
    // 2700, and the pre-roll lays sections up to there.
    m_progress += record.cameraPosition.length();
    for (VxPObjectBackgroundLayer* layer : m_backgroundLayers) {
        // The field has moved by the camera position, so the layers move the opposite way to stay
        // in the window.
        layer->setPosition(layer->getPosition() - record.cameraPosition);
    }
    // The camera gets its target and bounds from the new place, so its next update does not head
    // for the old one.
    m_gameField->setTarget(m_inputController->trackedPosition());
    m_gameField->setCharacterBounds(m_inputController->charactersBounds());
}
