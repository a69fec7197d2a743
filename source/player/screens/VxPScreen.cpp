/*
 * Turns a screen model into live nodes and runs the screen through an opening, an idle and a
 * closing phase. buildFromModel makes the nodes, enters them in a map from model to node and in an
 * update list, and starts the opening phase; update then moves the phases on and passes the frame
 * time to the listed nodes. init binds handlers by walking the menus under the UI node, so it
 * reaches only buttons that are already built. A press on an ordinary button waits out the closing
 * phase as one stored action. Overlays are further screens added as children of this one, and the
 * keyboard highlight lives only in the selected flag of the menu items.
 */
#include "player/screens/VxPScreen.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/menu/Menu.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/buttons/VxModelObjectButtonPurchase.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/objects/VxModelObjectLoadingBar.h"
#include "models/objects/VxModelObjectManipulator.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "models/objects/VxModelObjectUnlocker.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectButtonJoystick.h"
#include "player/interface/VxPObjectButtonPowerup.h"
#include "player/interface/VxPObjectButtonPurchase.h"
#include "player/interface/VxPObjectCharacterSelector.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectLoadingBar.h"
#include "player/interface/VxPObjectSwipeControl.h"
#include "player/interface/VxPObjectText.h"
#include "player/interface/VxPObjectTouchHandler.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/sound/VxSoundController.h"
#include "player/world2d/VxPObject.h"
#include "player/world2d/VxPObjectEventObserver.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks the menus that wrap buttons, so that a walk over the UI node can tell them from its other
// children.
constexpr int kMenuTag = 100;
constexpr const char* kExitActionKey = "VxPScreen.exitAction";

template <typename A>
auto screenValue(const VxModelScreen& model, const char* name)
{
    return valueOf(boundAttribute<A>(model, name));
}

// The menu item that the keys may pick: null for a node that is no menu
// item, and for a plain button with an "Interval" of 1 or more that leads
// nowhere and has no action. Such a button pictures a count (a 2D world's
// head-up display shows the lives left as one per life) and a press would
// only hide it, so the keys that walk and jump in the world pass over it.
engine::MenuItem* keyPickable(engine::Node* node)
{
    // A null node or one of another class gives a null item, and casting that gives a null button,
    // so the test below returns null for it without a check of its own.
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    auto* button = dynamic_cast<VxPObjectButton*>(item);
    // The hash has to match the plain button class itself. Buttons of derived classes, such as
    // powerup or purchase, stay pickable whatever their interval is.
    if (button == nullptr || !button->model() || button->model()->typeHash() != VxModelObjectButton::staticTypeHash()) {
        return item;
    }
    const VxModelObjectButton& model = *button->model();
    // All the conditions have to hold together: a button with an interval of 1 and an action is
    // still picked, and so is one with an interval of 0.5 and no action.
    const bool countsOnly = valueOf(boundAttribute<VxAttributeFloat>(model, "Interval")) >= 1.0f &&
                            model.action().empty() &&
                            (model.navigationLink() == nullptr || model.navigationLink()->connections().empty());
    return countsOnly ? nullptr : item;
}

std::int32_t zDepthOf(const VxModelObject& model)
{
    return valueOf(model.zDepthAttribute());
}

// True for the named class only, not for classes derived from it. An empty pointer matches
// nothing, so callers may dereference the model after a true result.
template <typename T>
bool isExactly(const std::shared_ptr<VxModel>& model)
{
    return model && model->typeHash() == T::staticTypeHash();
}

// The screen's object models in their stored order.
std::vector<std::shared_ptr<VxModelObject>> objectsOf(const VxModelScreen& screen)
{
    std::vector<std::shared_ptr<VxModelObject>> objects;
    // Children that are no object models are dropped. The order of the rest matters, since buttons
    // of equal depth are built in it.
    for (const std::shared_ptr<VxModel>& child : screen.objectList()) {
        if (std::shared_ptr<VxModelObject> object = modelKindCast<VxModelObject>(child)) {
            objects.push_back(object);
        }
    }
    return objects;
}

// Plays the model as the background music, once or looping.
void playMusic(const std::shared_ptr<VxModelSound>& music, bool loop)
{
    VxSound::playAndRelease(music, 0, loop, true);
}

} // namespace

// The model is found through the node's user object, so the caller needs no knowledge of the
// button's class. A null node, or one whose user object is something else, gives an empty pointer.
std::shared_ptr<VxModelObjectButton> VxPScreen::buttonModelOf(const engine::Node* node)
{
    auto* holder = dynamic_cast<VxObjectModelHolder*>(node ? node->getUserObject() : nullptr);
    return holder ? holder->model() : std::shared_ptr<VxModelObjectButton>();
}

// Looks exactly two levels down: at the tagged menus under the UI node, then at their direct
// children. Menu items nested deeper, or without a button model, are not visited.
void VxPScreen::forEachMenuButton(
    const std::function<void(engine::MenuItem*, const std::shared_ptr<VxModelObjectButton>&)>& visit) const
{
    for (engine::Node* child : m_uiNode->getChildren()) {
        if (child->getTag() != kMenuTag) {
            continue;
        }
        for (engine::Node* node : child->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(node);
            const std::shared_ptr<VxModelObjectButton> model = buttonModelOf(node);
            if (item != nullptr && model) {
                visit(item, model);
            }
        }
    }
}

// Comparing ids first makes the order independent of where the models lie in memory. The address
// only separates different models that share an id, so neither is taken for the other. A null
// model counts as id 0.
bool VxObjectModelOrder::operator()(const std::shared_ptr<VxModelObject>& a,
                                    const std::shared_ptr<VxModelObject>& b) const
{
    const std::uint32_t idA = a ? a->id() : 0;
    const std::uint32_t idB = b ? b->id() : 0;
    if (idA != idB) {
        return idA < idB;
    }
    // std::less gives a total order for unrelated pointers, which the plain operator does not
    // promise.
    return std::less<const VxModelObject*>()(a.get(), b.get());
}

// The main screen of a scene is its child with tag 0. The result is null when there is no director
// or running scene, or when that child is of another class.
VxPScreen* runningScreen()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? dynamic_cast<VxPScreen*>(scene->getChildByTag(0)) : nullptr;
}

// The UI node starts with a reference that belongs to this object, and buildFromModel gives it up
// once the node is a child.
VxPScreen::VxPScreen(const std::shared_ptr<VxModelScreen>& model)
    : m_model(model), m_uiNode(new engine::Node()), m_soundController(new VxSoundController(this))
{
}

VxPScreen::~VxPScreen()
{
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (dispatcher != nullptr) {
        // The touch handlers are unregistered here because the UI nodes still exist at this point;
        // the base class lets go of its children only after this body.
        for (engine::Node* child : m_uiNode->getChildren()) {
            auto* handler = dynamic_cast<VxPObjectTouchHandler*>(child);
            if (handler != nullptr) {
                handler->unregisterTouch();
            }
        }
    }
    delete m_soundController;
    // Before buildFromModel has run, the reference from the constructor is still this object's to
    // give back. Afterwards it has already been released, and a second release would take away one
    // held by somebody else.
    if (!m_uiNodeAdded) {
        m_uiNode->release();
    }
}

bool VxPScreen::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    // The four classes tested here keep the target they already have. With the common handler, a
    // press on one of them would start closing the screen instead of doing its own job.
    forEachMenuButton([this](engine::MenuItem* item, const std::shared_ptr<VxModelObjectButton>& model) {
        if (!isExactly<VxModelObjectButtonPowerup>(model) && !isExactly<VxModelObjectButtonPurchase>(model) &&
            !isExactly<VxModelObjectButtonCharacterUnlock>(model) && !isExactly<VxModelObjectButtonControl>(model)) {
            item->setTarget(this, CC_MENU_SELECTOR(VxPScreen::buttonActivated));
        }
    });
    // These two have to follow the loop above: it has just given the same buttons the common
    // handler, and the later target replaces it.
    bindAction("kRestorePurchasesButton", this, CC_MENU_SELECTOR(VxPScreen::restorePurchases));
    bindAction("kGameServices", this, CC_MENU_SELECTOR(VxPScreen::openGameServices));
    m_soundController->init();
    return true;
}

void VxPScreen::onEnter()
{
    engine::Layer::onEnter();
    takeClearColour();
    showAds();
}

void VxPScreen::takeClearColour() const
{
    // Only the screen that sits directly in a scene under tag 0 sets the colour. An overlay, being
    // a child of another screen, leaves it alone.
    if (getTag() == 0 && dynamic_cast<engine::Scene*>(getParent()) != nullptr) {
        engine::Director::getInstance()->getRenderer()->setClearColor(engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

void VxPScreen::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (renderer != nullptr) {
        // The flag is raised just for the visit of this subtree and lowered right after it, so
        // siblings visited later do not inherit it.
        renderer->set2DOnly(true);
    }
    engine::Layer::visit(renderer, parentTransform, parentFlags);
    if (renderer != nullptr) {
        renderer->set2DOnly(false);
    }
}

void VxPScreen::removeFromParent()
{
    hideUiChildren();
    engine::Layer::removeFromParent();
}

void VxPScreen::setUiVisible(bool visible)
{
    m_uiNode->setVisible(visible);
}

void VxPScreen::hideUiChildren()
{
    for (engine::Node* child : m_uiNode->getChildren()) {
        child->setVisible(false);
    }
}

// A linear search in the controller's order: when several screens share a key the first one wins,
// and null means that none has it.
std::shared_ptr<VxModelScreen> VxPScreen::screenModelForKey(const std::string& key) const
{
    for (const std::shared_ptr<VxModelScreen>& screen :
         VxModelController::getInstance()->getModelsOfClass<VxModelScreen>()) {
        if (screenValue<VxAttributeString>(*screen, "Key") == key) {
            return screen;
        }
    }
    return nullptr;
}

// Puts one node into both containers. They hold plain pointers that keep no node alive, so a node
// must leave both before it is dropped, as removeObject does.
void VxPScreen::registerObject(const std::shared_ptr<VxModelObject>& model, engine::Node* node)
{
    m_registeredObjects[model] = node;
    m_updateList.push_back(node);
}

void VxPScreen::buildFromModel(const std::string& key, bool buildObjects)
{
    // The key counts only when the constructor was given no model. If no screen has that key, the
    // model stays null and no objects are built.
    if (!m_model) {
        m_model = screenModelForKey(key);
    }
    if (!m_uiNodeAdded) {
        // The node is added before the release, so the parent already holds it when this object's
        // own reference goes. The flag keeps a second call from repeating both steps.
        addChild(m_uiNode, 2000);
        m_uiNode->release();
        m_uiNodeAdded = true;
    }

    if (buildObjects && m_model) {
        std::vector<std::shared_ptr<VxModelObjectButton>> buttons;
        for (const std::shared_ptr<VxModelObject>& object : objectsOf(*m_model)) {
            // A hidden object gets no node and no map entry, so the later phase changes pass it
            // over as well.
            if (object->hidden()) {
                continue;
            }
            engine::Node* node = nullptr;
            if (std::shared_ptr<VxModelObjectButton> button = modelKindCast<VxModelObjectButton>(object)) {
                // Buttons are only collected here. They are built after the loop because they have
                // to be sorted by depth first.
                buttons.push_back(button);
            } else if (std::shared_ptr<VxModelObjectImage> image = modelCast<VxModelObjectImage>(object)) {
                node = VxPObjectImage::create(image, 1.0f, true);
            } else if (auto manipulator = modelCast<VxModelObjectManipulator>(object)) {
                node = VxPObjectButtonJoystick::create(manipulator);
            } else if (auto accelerometer = modelCast<VxModelObjectAccelerometer>(object)) {
                // The model goes to the shared accelerometer instance, so no node is made and
                // nothing is registered for it.
                VxPObjectAccelerometer::getInstance()->setModel(accelerometer);
            } else if (auto observer = modelCast<VxModelObjectEventObserver>(object)) {
                node = VxPObjectEventObserver::create(observer);
            } else if (std::shared_ptr<VxModelObjectLabel> label = modelCast<VxModelObjectLabel>(object)) {
                if (VxPObjectText* text = VxPObjectText::create(label)) {
                    text->update(0.0f);
                    node = text;
                }
            } else if (auto selector = modelCast<VxModelObjectCharacterSelector>(object)) {
                node = VxPObjectCharacterSelector::create(selector);
            } else if (std::shared_ptr<VxModelObjectLoadingBar> bar = modelCast<VxModelObjectLoadingBar>(object)) {
                node = VxPObjectLoadingBar::create(bar);
            } else if (std::shared_ptr<VxModelObjectUnlocker> unlocker = modelCast<VxModelObjectUnlocker>(object)) {
                // An unlocker does its work once, while the screen is being built, and leaves no
                // node behind to update.
                unlocker->applyCharacterUnlock();
                unlocker->applyButtonUnlock();
            } else if (auto swipe = modelCast<VxModelObjectSwipeControl>(object)) {
                node = VxPObjectSwipeControl::create(swipe);
            } else if (auto proxy = modelCast<VxModelObjectEntityProxy>(object)) {
                // The hook may be unset, in which case the proxy gets no node and is skipped.
                if (const auto& create = VxPScreenUi::entityProxyRow().create) {
                    node = create(proxy);
                }
            }
            // Any other class is skipped.
            if (node != nullptr) {
                registerObject(object, node);
                // The depth given here becomes the node's local z order, which the sort of the
                // update list reads further down.
                m_uiNode->addChild(node, zDepthOf(*object));
            }
        }

        // The sort is stable, so buttons of equal depth keep their stored order: depths 5, 2, 5
        // are built as 2, the first 5, then the second 5.
        std::stable_sort(buttons.begin(), buttons.end(),
                         [](const std::shared_ptr<VxModelObjectButton>& a,
                            const std::shared_ptr<VxModelObjectButton>& b) { return zDepthOf(*a) < zDepthOf(*b); });
        for (const std::shared_ptr<VxModelObjectButton>& buttonModel : buttons) {
            // Each button has a menu of its own, because both the touch blocking and the depth
            // among the other UI nodes are set per button.
            engine::Menu* menu = engine::Menu::create(buttonModel->blockTouch());
            menu->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            // With every menu at the origin, the positions of buttons in different menus share one
            // coordinate system, and highlightButton can compare them directly.
            menu->setPosition(0.0f, 0.0f);
            menu->setTag(kMenuTag);
            VxPObjectButton* button = VxPObjectButton::createFromModel(buttonModel, this);
            if (button == nullptr) {
                continue;
            }
            registerObject(buttonModel, button);
            // The button sits at depth 0 inside its menu, and the menu carries the model's depth.
            // Code that needs a button's real depth should read it from the model.
            menu->addChild(button, 0);
            m_uiNode->addChild(menu, zDepthOf(*buttonModel));
        }
    }

    // Higher local z orders are updated first. Nodes added with depths 3 and 10 and a button added
    // at 0 run in the order 10, 3, 0.
    std::stable_sort(m_updateList.begin(), m_updateList.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });

    // Has to come after the loops above, since a phase change reaches only nodes that are already
    // registered.
    setPhase(0);

    // The masks are set last so that everything built above takes the screen's camera mask along
    // with its children. A node added to the UI later needs its mask set separately.
    for (const auto& entry : m_registeredObjects) {
        entry.second->setCameraMask(getCameraMask(), true);
    }
    m_uiNode->setCameraMask(getCameraMask(), true);
}

// Phase 0 is opening, 1 idle and 2 closing, and the same number is handed to the nodes as their
// state. Setting the phase that is already current is allowed and restarts it; update loops the
// idle animation that way.
void VxPScreen::setPhase(std::int32_t phase)
{
    m_phase = phase;
    if (m_model) {
        for (const std::shared_ptr<VxModelObject>& object : objectsOf(*m_model)) {
            // Hidden objects, accelerometers and unlockers have no entry, so a missing one is
            // normal here.
            auto entry = m_registeredObjects.find(object);
            if (entry == m_registeredObjects.end()) {
                continue;
            }
            if (isExactly<VxModelObjectImage>(object)) {
                if (auto* image = dynamic_cast<VxPObjectImage*>(entry->second)) {
                    image->setState(phase);
                }
            } else if (auto* button = dynamic_cast<VxPObjectButton*>(entry->second)) {
                button->setState(phase);
                // The zero step lets the button follow its new state within this call, without
                // waiting for a frame and without passing any time.
                button->update(0.0f);
            } else if (isExactly<VxModelObjectLabel>(object)) {
                if (auto* text = dynamic_cast<VxPObjectText*>(entry->second)) {
                    text->setState(phase);
                    text->update(0.0f);
                }
            } else if (isExactly<VxModelObjectCharacterSelector>(object)) {
                if (auto* selector = dynamic_cast<VxPObjectCharacterSelector*>(entry->second)) {
                    selector->setPhase(phase);
                }
            } else if (isExactly<VxModelObjectEntityProxy>(object)) {
                if (auto* entity = dynamic_cast<VxEntityAssetCc*>(entry->second)) {
                    entity->setObjectState(phase);
                }
            }
        }
    }
    // Comes after the new states are set, so that the restart applies to them. It also zeroes the
    // phase clock, against which update measures the new phase.
    resetObjects();
}

void VxPScreen::resetObjects()
{
    // The clock is zeroed even without a model, ahead of the early return.
    m_phaseTime = 0.0f;
    if (!m_model) {
        return;
    }
    for (const std::shared_ptr<VxModelObject>& object : objectsOf(*m_model)) {
        auto entry = m_registeredObjects.find(object);
        if (entry == m_registeredObjects.end()) {
            continue;
        }
        if (isExactly<VxModelObjectImage>(object)) {
            if (auto* image = dynamic_cast<VxPObjectImage*>(entry->second)) {
                image->restart();
                image->update(0.0f);
            }
        } else if (modelKindCast<VxModelObjectButton>(object)) {
            if (auto* button = dynamic_cast<VxPObjectButton*>(entry->second)) {
                // Buttons only have their time reset, while images are restarted and also get a
                // zero step. A node that is neither of these nor a VxPObject is left as it is.
                button->resetTime();
            }
        } else if (auto* worldObject = dynamic_cast<VxPObject*>(entry->second)) {
            worldObject->reset();
        }
    }
}

// Without a model only the phase clock runs: no phase ends here and no node is updated.
void VxPScreen::update(float dt)
{
    m_phaseTime += dt;
    if (m_model) {
        const double frame = 1.0 / 30.0;
        if (m_phase == 0) {
            // Lengths are stored in frames at 30 per second: 15 frames end the opening once the
            // clock reaches 15 × 1/30 = 0.5 seconds. A length of 0 ends it at the first update.
            if (m_phaseTime >= screenValue<VxAttributeInt>(*m_model, "Open Animation Frames") * frame) {
                setPhase(1);
            }
        } else if (m_phase == 1) {
            // Without looping the screen simply stays idle. Phase 2 has no branch here, because
            // the timer set by runAfterExit ends it.
            if (screenValue<VxAttributeBool>(*m_model, "Idle Animation Loop") &&
                m_phaseTime >= screenValue<VxAttributeInt>(*m_model, "Idle Animation Frames") * frame) {
                setPhase(1);
            }
        }
        // A node's update may remove objects: walk a copy.
        const std::vector<engine::Node*> nodes = m_updateList;
        for (engine::Node* node : nodes) {
            // The copy may still hold a node that an earlier update in this pass removed and
            // perhaps freed. The pointer is therefore looked up in the live list before it is
            // used.
            if (std::find(m_updateList.begin(), m_updateList.end(), node) != m_updateList.end()) {
                node->update(dt);
            }
        }
    }
}

// With no closing frames, or no model, the action runs before this returns. It may replace the
// screen, so a caller should leave nothing to do afterwards that depends on the screen being
// unchanged.
void VxPScreen::runAfterExit(const std::function<void()>& action)
{
    const std::int32_t frames = m_model ? screenValue<VxAttributeInt>(*m_model, "Close Animation Frames") : 0;
    if (frames < 1) {
        if (action) {
            action();
        }
        return;
    }
    // There is one slot for the action: a further call before the timer fires puts its own action
    // in place of the waiting one.
    m_pendingExitAction = action;
    // A repeat count of 0 makes the timer fire once. For 12 closing frames that is after 12 × 1/30
    // = 0.4 seconds.
    schedule([this](float dt) { runPendingExitAction(dt); }, static_cast<float>(frames * (1.0 / 30.0)), 0, 0.0f,
             kExitActionKey);
    // Besides starting the closing animation, phase 2 makes buttonActivated ignore further
    // presses.
    setPhase(2);
}

void VxPScreen::runPendingExitAction(float)
{
    if (m_pendingExitAction) {
        // The action may replace this screen: keep it alive until it returns.
        retain();
        std::function<void()> action;
        // The member is emptied before the call, so the action cannot run twice, and a new exit
        // that it asks for is not wiped out afterwards.
        action.swap(m_pendingExitAction);
        action();
        // This may drop the last reference and destroy the screen, so no member may be touched
        // after it.
        release();
    }
}

bool VxPScreen::collectCoin(const std::shared_ptr<VxModelAssetPowerup>& powerup, bool)
{
    // Only coins are handled. A result of false tells the caller that nothing was rewarded or
    // saved.
    if (!powerup || powerup->powerupType() != "kPowerupCoin") {
        return false;
    }
    const std::int32_t coins = wholeInt32(powerup->rewardCoins());
    const std::int32_t points = wholeInt32(powerup->rewardPoints());
    const auto reward = [coins, points](VxScoreEntry& entry) {
        entry.coins.add(coins);
        entry.points.add(points);
    };
    reward(scoresFor(""));
    // While a 2D world runs its record is the game-wide one: it is rewarded
    // twice, as the world has always counted it.
    if (VxScreenNavigator::getInstance()->screenScene() != nullptr) {
        reward(currentScores());
    }
    VxPSettingsController::getInstance()->save();
    return true;
}

void VxPScreen::buttonActivated(engine::Ref* sender)
{
    // The action to run after closing is already chosen, and a second press would replace it.
    if (m_phase == 2) {
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    std::shared_ptr<VxModelObjectButton> button = buttonModelOf(node);
    if (!button) {
        return;
    }
    // The action holds the button's model, so the model lasts through the closing animation. The
    // screen can be captured as a plain pointer because the action is stored in the screen itself.
    runAfterExit([this, button] { openNextScreen(button); });
}

// Uses one powerup in the world being played. With no such world, or a sender of another class,
// nothing is used and no refill starts.
void VxPScreen::onPowerupButton(engine::Ref* sender)
{
    auto* button = dynamic_cast<VxPObjectButtonPowerup*>(sender);
    VxPScreenScene* world = VxPScreenScene::playing();
    auto* model = button ? dynamic_cast<VxModelObjectButtonPowerup*>(button->model().get()) : nullptr;
    if (model == nullptr || world == nullptr) {
        return;
    }
    const std::shared_ptr<VxModelAssetPowerup> powerup = button->powerupAsset();
    // Unlimited buttons never read or lower the inventory.
    if (model->unlimitedUse()) {
        world->collectCoin(powerup, model->isAboveCharacter());
    } else if (powerup) {
        VxPSettingsController* settings = VxPSettingsController::getInstance();
        const std::int32_t count = settings->inventoryCount(powerup);
        // A stock of 3 uses one powerup and stores 2. A stock of 0 uses nothing but still reaches
        // the refill check below.
        if (count > 0) {
            world->collectCoin(powerup, model->isAboveCharacter());
            settings->setInventoryCount(powerup, count - 1);
        }
    }
    button->startRefillIfNeeded();
}

void VxPScreen::onPurchaseButton(engine::Ref* sender)
{
    auto* button = dynamic_cast<VxPObjectButtonPurchase*>(sender);
    auto* model = button ? dynamic_cast<VxModelObjectButtonPurchase*>(button->model().get()) : nullptr;
    if (model == nullptr) {
        return;
    }
    const std::string method = model->purchaseMethod();
    if (method == "kInAppPurchase") {
        const std::string product = model->storeIdentifier();
        // Without a store identifier there is nothing to ask the store for, and the press has no
        // effect.
        if (!product.empty()) {
            VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
            // The listener is set before the purchase starts, so that the button is in place to
            // receive the result even if it comes at once.
            bridge->setListener(
                button, static_cast<VxPurchaseBridge::ListenerCallback>(&VxPObjectButtonPurchase::purchaseCompleted));
            bridge->purchase(product, nullptr);
        }
    } else if (method == "kRewardedVideos") {
        // The video may end after the button has gone: it is held until then.
        button->retain();
        // The deleter gives back the reference taken by the retain above. That happens when the
        // last copy of the callback is destroyed, whether or not a reward was earned.
        const std::shared_ptr<VxPObjectButtonPurchase> held(button, [](VxPObjectButtonPurchase* b) { b->release(); });
        VxAdsManager::getInstance()->showRewardedVideo([held](bool, bool rewarded) {
            // Only an earned reward buys.
            if (rewarded) {
                held->buy();
            }
        });
    } else {
        button->buy();
    }
}

void VxPScreen::openNextScreen(const std::shared_ptr<VxModelObjectButton>&) {}

void VxPScreen::openGameServices(engine::Ref*) {}

void VxPScreen::restorePurchases(engine::Ref*) {}

// Forgets the model and takes its node off the screen. A null or unregistered model does nothing,
// so a repeated call does no harm. For a button the parent is its own menu, which stays behind
// empty in the UI node.
void VxPScreen::removeObject(const std::shared_ptr<VxModelObject>& model)
{
    if (!model) {
        return;
    }
    auto entry = m_registeredObjects.find(model);
    if (entry == m_registeredObjects.end()) {
        return;
    }
    engine::Node* node = entry->second;
    auto listed = std::find(m_updateList.begin(), m_updateList.end(), node);
    if (listed != m_updateList.end()) {
        m_updateList.erase(listed);
    }
    m_registeredObjects.erase(entry);
    // Comes last because leaving the parent may free the node. By then neither container points to
    // it, which is what update relies on to skip it.
    node->removeFromParent();
}

VxPScreenScene* VxPScreen::parentScreenScene() const
{
    return dynamic_cast<VxPScreenScene*>(getParent());
}

void VxPScreen::hideAds()
{
    const std::string key = m_model ? screenValue<VxAttributeString>(*m_model, "Key") : std::string();
    log("[%s] hide ads", key.c_str());
    VxAdsManager::getInstance()->hideBanner();
}

void VxPScreen::showAds()
{
    // Once ad removal is bought, even the show counters stand still.
    if (VxPSettingsController::getInstance()->isRemoveAdsPurchased() || !m_model) {
        return;
    }
    log("[%s] banner: %s interstitial: %s", m_model->key().c_str(), m_model->bannerAd().c_str(),
        m_model->interstitialAd().c_str());
    m_model->setBannerShowCount(m_model->bannerShowCount() + 1);
    if (!m_model->enableBannerAd()) {
        VxAdsManager::getInstance()->hideBanner();
    } else if (m_model->bannerShowCount() >= m_model->bannerAdFrequency()) {
        m_model->setBannerShowCount(0);
        VxAdsManager::getInstance()->hideBanner();
    }
    // The flag works once: it is cleared here, and this call neither counts towards an
    // interstitial nor shows one.
    if (m_pauseRequested) {
        m_pauseRequested = false;
        return;
    }
    // The count grows even while interstitials are disabled. With a frequency of 3, two calls only
    // count, and the third shows one and starts again from 0.
    m_model->setInterstitialShowCount(m_model->interstitialShowCount() + 1);
    if (m_model->enableInterstitialAd() && m_model->interstitialShowCount() >= m_model->interstitialAdFrequency()) {
        m_model->setInterstitialShowCount(0);
        VxAdsManager::getInstance()->showInterstitial([] {});
    }
}

bool VxPScreen::hasBannerAds()
{
    return m_model && m_model->shouldShowBanner();
}

void VxPScreen::leaveScreen()
{
    stopBackgroundMusic();
    hideAds();
}

void VxPScreen::showOverlay(VxPScreen* child)
{
    if (child == nullptr) {
        return;
    }
    if (!child->hasBannerAds()) {
        hideAds();
    }
    // The UI is hidden rather than removed, so it keeps its state for closeOverlay. The overlay is
    // added to the screen itself and not to the UI node, or it would be hidden too.
    m_uiNode->setVisible(false);
    addChild(child);
}

void VxPScreen::closeOverlay()
{
    stopBackgroundMusic();
    hideAds();
    // The parent decides what comes back: a world is resumed, while a screen gets its UI node
    // shown again and its ads counted as for a new entry.
    if (VxPScreenScene* world = parentScreenScene()) {
        world->resumeFromOverlay();
    } else if (auto* parent = dynamic_cast<VxPScreen*>(getParent())) {
        parent->m_uiNode->setVisible(true);
        parent->showAds();
    }
    // Has to be last: the parent is needed above, and removal may destroy this screen.
    removeFromParent();
}

void VxPScreen::replaceScene(engine::Scene* scene)
{
    if (scene == nullptr) {
        return;
    }
    // This also cancels the timer of a waiting exit action, so that action will no longer run.
    unscheduleAllCallbacks();
    hideUiChildren();
    auto* next = dynamic_cast<VxPScreen*>(scene->getChildByTag(0));
    // A next scene without a screen under tag 0 leaves the banner as it is.
    if (next != nullptr && !next->hasBannerAds()) {
        hideAds();
    }
    engine::Director::getInstance()->replaceScene(scene);
}

void VxPScreen::onRemoveAdsPurchased()
{
    hideAds();
    // The overlays (pause, game over) are children of the screen itself.
    for (engine::Node* child : getChildren()) {
        if (auto* overlay = dynamic_cast<VxPScreen*>(child)) {
            overlay->onRemoveAdsPurchased();
        }
    }
    for (engine::Node* child : m_uiNode->getChildren()) {
        // A child that is no button menu matters only if it is itself a screen; then it does the
        // same for its own overlays and buttons.
        if (child->getTag() != kMenuTag) {
            if (auto* overlay = dynamic_cast<VxPScreen*>(child)) {
                overlay->onRemoveAdsPurchased();
            }
            continue;
        }
        for (engine::Node* node : child->getChildren()) {
            const std::shared_ptr<VxModelObjectButton> model = buttonModelOf(node);
            // The class test also rules out a null model, so it has to stand before the
            // dereference.
            if (isExactly<VxModelObjectButtonPurchase>(model) &&
                valueOf(boundAttribute<VxAttributeStringList>(*model, "Type")) == "kPurchaseRemoveAds") {
                node->setVisible(false);
            }
        }
    }
}

void VxPScreen::stopBackgroundMusic()
{
    engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic();
}

void VxPScreen::playBackgroundMusic()
{
    if (!m_model) {
        return;
    }
    if (screenValue<VxAttributeString>(*m_model, "Key") == "VxPScreenStart") {
        // The start screen plays the music of the plain screen of its key.
        if (std::shared_ptr<VxModelScreen> plain = screenModelForKey("VxPScreenStart")) {
            auto* music = boundAttribute<VxAttributeSound>(*m_model, "Music");
            if (music != nullptr) {
                music->setValue(screenValue<VxAttributeSound>(*plain, "Music"), false);
            }
        }
    }
    // The sources are tried in order: the screen's own music, then that of the world it lies over,
    // then the main menu's. The first one found is played with the loop setting of the screen it
    // came from, and if none has music, nothing is started.
    if (std::shared_ptr<VxModelSound> music = screenValue<VxAttributeSound>(*m_model, "Music")) {
        playMusic(music, screenValue<VxAttributeBool>(*m_model, "Loop Music"));
        return;
    }
    // Applies only to a screen that is a direct child of the world, such as an overlay shown over
    // it.
    if (VxPScreenScene* world = parentScreenScene()) {
        if (world->model()) {
            if (std::shared_ptr<VxModelSound> music = screenValue<VxAttributeSound>(*world->model(), "Music")) {
                playMusic(music, screenValue<VxAttributeBool>(*world->model(), "Loop Music"));
                return;
            }
        }
    }
    if (std::shared_ptr<VxModelScreen> mainMenu = screenModelForKey("VxPScreenMainMenu")) {
        if (std::shared_ptr<VxModelSound> music = screenValue<VxAttributeSound>(*mainMenu, "Music")) {
            playMusic(music, screenValue<VxAttributeBool>(*mainMenu, "Loop Music"));
        }
    }
}

// ---------------------------------------------------------------------------
// Buttons by action and keyboard focus

std::vector<engine::MenuItem*> VxPScreen::findButtonsByAction(const std::string& action) const
{
    // Actions are compared as exact strings and several buttons may share one. The pointers are
    // borrowed from the menus and are good only as long as the buttons are.
    std::vector<engine::MenuItem*> found;
    forEachMenuButton([&](engine::MenuItem* item, const std::shared_ptr<VxModelObjectButton>& model) {
        if (model->action() == action) {
            found.push_back(item);
        }
    });
    return found;
}

engine::MenuItem* VxPScreen::findButtonByAction(const std::string& action) const
{
    const std::vector<engine::MenuItem*> found = findButtonsByAction(action);
    return found.empty() ? nullptr : found.front();
}

void VxPScreen::bindAction(const std::string& action, engine::Ref* target, engine::SEL_MenuHandler handler)
{
    // Binds every button that has the action. If there is none, nothing happens, so a screen need
    // not have the button.
    for (engine::MenuItem* item : findButtonsByAction(action)) {
        item->setTarget(target, handler);
    }
}

void VxPScreen::bindPressRelease(const std::string& action, engine::Ref* target, engine::SEL_MenuHandler press,
                                 engine::SEL_MenuHandler release)
{
    for (engine::MenuItem* item : findButtonsByAction(action)) {
        // Press and release handlers exist only on VxPObjectButton, so other menu items with the
        // action are passed over.
        if (auto* button = dynamic_cast<VxPObjectButton*>(item)) {
            button->setPressReleaseSelectors(target, press, release);
        }
    }
}

// Moves the highlight to the nearest pickable item in one direction. The nearest distance along
// that direction decides, and among equals the smallest sideways offset.
void VxPScreen::highlightButton(int direction)
{
    log("hlight button: %d", direction);

    engine::MenuItem* previous = nullptr;
    for (const auto& entry : m_registeredObjects) {
        auto* item = keyPickable(entry.second);
        if (item != nullptr && item->isSelected()) {
            previous = item;
            break;
        }
    }
    // With nothing highlighted, the first pickable item in the map's order is selected and serves
    // as the start. The same call can then move on from it at once.
    if (previous == nullptr) {
        for (const auto& entry : m_registeredObjects) {
            if (auto* item = keyPickable(entry.second)) {
                previous = item;
                previous->selected();
                break;
            }
        }
    }
    const engine::Vec2 origin = previous ? previous->getPosition() : engine::Vec2(0.0f, 0.0f);

    // 12 and 13 move along y, 14 and 15 along x; 12 and 15 go towards larger coordinates. With any
    // other value the highlight does not move.
    const bool vertical = direction == 12 || direction == 13;
    const bool positive = direction == 12 || direction == 15;
    const bool known = direction >= 12 && direction <= 15;

    engine::MenuItem* best = nullptr;
    float bestDistance = 1000000.0f;
    float bestCross = 1000000.0f;
    std::vector<std::pair<engine::MenuItem*, engine::Vec2>> ties;
    if (known) {
        for (const auto& entry : m_registeredObjects) {
            auto* item = keyPickable(entry.second);
            if (item == nullptr || item->isSelected()) {
                continue;
            }
            const float dx = item->getPositionX() - origin.x;
            const float dy = item->getPositionY() - origin.y;
            const float along = vertical ? dy : dx;
            const float across = vertical ? dx : dy;
            // Only items within 100 units to either side of the line of travel count: one that is
            // 120 off sideways is passed over, however near it is along the line.
            if (std::fabs(across) > 100.0f) {
                continue;
            }
            const bool rightSide = positive ? along > 0.0f : along < 0.0f;
            if (!rightSide) {
                continue;
            }
            if (std::fabs(along) < bestDistance) {
                bestDistance = std::fabs(along);
                best = item;
            }
            // An item that has just set a new best distance enters the list too. Entries from
            // before that stay in it and are sorted out by the loop below.
            if (std::fabs(along) == bestDistance) {
                ties.emplace_back(item, engine::Vec2(along, across));
            }
        }
    }
    log("selected button pos: %f %f", origin.x, origin.y);
    for (const auto& tie : ties) {
        log("checking buttons with same axis distance: %f %f", tie.first->getPositionX(), tie.first->getPositionY());
        // From (200, 100) in direction 15, items at (350, 100), (300, 160) and (300, 120) are
        // listed as (150, 0), (100, 60) and (100, 20). The best distance is 100, so the first
        // drops out; offset 60 is taken, then beaten by 20, and (300, 120) wins.
        if (std::fabs(tie.second.x) == bestDistance && std::fabs(tie.second.y) < bestCross) {
            best = tie.first;
            bestCross = std::fabs(tie.second.y);
        }
    }

    // The old item loses the highlight only when there is somewhere to go, so at the edge of the
    // layout it stays where it is.
    if (previous != nullptr && best != nullptr) {
        previous->unselected();
    }
    if (best != nullptr && !best->isSelected()) {
        best->selected();
    }
}

void VxPScreen::hilightDefaultButton()
{
    log("VxPScreenUi -  hilightDefaultButton");
    engine::MenuItem* best = nullptr;
    std::int32_t bestDepth = 0;
    for (const auto& entry : m_registeredObjects) {
        auto* item = keyPickable(entry.second);
        if (item == nullptr || !entry.first) {
            continue;
        }
        const std::int32_t depth = zDepthOf(*entry.first);
        // Of equal depths the later item in the map's order wins: 1, 4, 4 picks the second 4. As
        // the search starts from 0, an item with a negative depth is never picked.
        if (depth >= bestDepth) {
            bestDepth = depth;
            best = item;
        }
    }
    if (best != nullptr) {
        best->selected();
    }
}

void VxPScreen::pressHighlightedButton()
{
    log("press hilight button");
    for (const auto& entry : m_registeredObjects) {
        auto* item = keyPickable(entry.second);
        if (item != nullptr && item->isSelected()) {
            log("button activated");
            item->activate();
            // Returns straight after the activation, which may remove objects and so change the
            // map being walked. It also means that one key press activates one item at most.
            return;
        }
    }
}
