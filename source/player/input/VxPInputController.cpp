/*
 * Turns keys, buttons and numbered actions into effects on the running screen, the registered
 * characters, motor joints, bound callbacks and spawning units. Keyboard events pass through one
 * shared listener to the current controller, which drives the screen's back handling and button
 * highlight. Game actions enter through actionPressed and actionReleased, which first update the
 * held codes, movement, character actions or motors, then call the bindings and last switch the
 * spawning. Registered characters stay retained until they are removed, the controller is reset or
 * it is destroyed. update blends their positions into one tracked position.
 */
#include "player/input/VxPInputController.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Node.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelLinker.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/screens/VxPScreen.h"
#include "player/screens/VxPScreenUi.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPScreenScene.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_revolute_joint.h>

#include <algorithm>
#include <limits>

namespace {

// The current controller. The constructor sets it, so a controller made directly takes over from
// the one before.
VxPInputController* s_instance = nullptr;
// Shared by successive controllers: it is made once in getInstance, survives a change of
// controller and goes in destroyInstance.
engine::EventListenerKeyboard* s_keyboardListener = nullptr;

using KeyCode = engine::EventKeyboard::KeyCode;

// Only the dying state is tested, so an object in another state, such as hidden, still counts as
// live.
bool isLive(const VxPObject* object)
{
    return object->state() != VxPObject::kStateDying;
}

// The press (or release) of a character action: 5 jump, 6 rotate left,
// 7 rotate right, 8 shoot.
void characterAction(VxPObjectAssetCharacter* character, int code, bool pressed)
{
    switch (code) {
    case 5:
        pressed ? character->jump() : character->releaseJump();
        break;
    case 6:
        pressed ? character->setRotateLeft() : character->clearRotateLeft();
        break;
    case 7:
        pressed ? character->setRotateRight() : character->clearRotateRight();
        break;
    default:
        // The callers pass codes 5 to 8 only, so this branch is code 8.
        character->setAction8(pressed);
        break;
    }
}

// The registered objects as they were when made, each kept alive while the
// copy exists, so that a call may register or remove objects meanwhile.
class RetainedObjects {
public:
    explicit RetainedObjects(const std::vector<VxPObjectAsset*>& objects) : m_objects(objects)
    {
        // Each retain is matched by one release in the destructor. An object removed during the
        // loop therefore stays valid until the loop's copy goes.
        for (VxPObjectAsset* object : m_objects) {
            object->retain();
        }
    }
    ~RetainedObjects()
    {
        for (VxPObjectAsset* object : m_objects) {
            object->release();
        }
    }
    // A copied instance would release objects it had not retained, so copying is ruled out.
    RetainedObjects(const RetainedObjects&) = delete;
    RetainedObjects& operator=(const RetainedObjects&) = delete;

    std::vector<VxPObjectAsset*>::const_iterator begin() const { return m_objects.begin(); }
    std::vector<VxPObjectAsset*>::const_iterator end() const { return m_objects.end(); }

private:
    std::vector<VxPObjectAsset*> m_objects;
};

// The model id of the object model held by a source node's user object;
// false when the node holds none.
bool sourceModelId(const engine::Node* source, std::uint32_t& id)
{
    // A node without a user object, or with one of another type, gives null here. The source
    // itself must not be null; callBindings checks that first.
    auto* holder = dynamic_cast<VxObjectModelHolder*>(source->getUserObject());
    if (holder == nullptr || !holder->objectModel()) {
        return false;
    }
    id = holder->objectModel()->id();
    return true;
}

} // namespace

VxPInputController::VxPInputController()
{
    // A controller that getInstance made on demand (an interface screen
    // asking before a world made its own) is held by nothing else.
    if (s_instance != nullptr && !s_instance->m_ownedByScreen) {
        s_instance->release();
    }
    // This comes after the release because the former controller's destructor may run there, and
    // it sets s_instance to null when it is still the current one.
    s_instance = this;
}

VxPInputController::~VxPInputController()
{
    log("VxPInputController - deallocated");
    // Gives back the retains that addCharacter took and that removeCharacter or reset has not yet
    // released.
    for (VxPObjectAsset* object : m_characters) {
        object->release();
    }
    m_characters.clear();
    // A controller replaced earlier may be destroyed later; it must not clear the pointer to its
    // successor.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

VxPInputController* VxPInputController::getInstance()
{
    if (s_instance != nullptr) {
        return s_instance;
    }
    // The result is not kept here because the constructor stores the new object in s_instance,
    // which is returned below.
    new VxPInputController();
    if (s_keyboardListener == nullptr) {
        s_keyboardListener = engine::EventListenerKeyboard::create();
        // This retain belongs to s_keyboardListener and is released in destroyInstance.
        s_keyboardListener->retain();
        // Both callbacks look the current instance up at each event.
        s_keyboardListener->onKeyReleased = [](KeyCode key, engine::Event*) {
            if (s_instance != nullptr) {
                s_instance->onKeyReleased(key);
            }
        };
        s_keyboardListener->onKeyPressed = [](KeyCode key, engine::Event*) {
            if (s_instance == nullptr) {
                return;
            }
            // Backspace acts when pressed, as a back key. Its release falls through to the default
            // case of onKeyReleased, so one stroke goes back once.
            if (key == KeyCode::KEY_BACKSPACE) {
                s_instance->keyBackClicked();
            } else {
                s_instance->onKeyDown(key);
            }
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(s_keyboardListener, 1);
    }
    return s_instance;
}

VxPInputController* VxPInputController::currentInstance()
{
    return s_instance;
}

void VxPInputController::destroyInstance()
{
    // The pointer is cleared before the release, so code that runs during the release finds no
    // current controller.
    VxPInputController* instance = s_instance;
    s_instance = nullptr;
    // A controller that a 2D world screen owns lives on, no longer current,
    // until the screen goes.
    if (instance != nullptr && !instance->m_ownedByScreen) {
        instance->release();
    }
    // The listener goes even when the controller lives on with its screen; the next getInstance
    // that creates a controller makes a new listener.
    if (s_keyboardListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(s_keyboardListener);
        s_keyboardListener->release();
        s_keyboardListener = nullptr;
    }
}

void VxPInputController::keyBackClicked()
{
    log("key Back CLCIKED");
    if (!m_enabled) {
        return;
    }
    // The back key reaches the running screen's own back handling.
    VxPScreen* running = runningScreen();
    // With no running screen both casts give null and the key has no effect.
    if (auto* screen = dynamic_cast<VxPScreenUi*>(running)) {
        screen->keyBackClicked();
    } else if (auto* world = dynamic_cast<VxPScreenScene*>(running)) {
        world->keyBackClicked();
    }
}

// Apart from Backspace, which the listener handles itself, keys act on their release in
// onKeyReleased.
void VxPInputController::onKeyDown(engine::EventKeyboard::KeyCode)
{
    log("[VxPInputController] key Down clicked");
}

void VxPInputController::onKeyReleased(engine::EventKeyboard::KeyCode key)
{
    log("[VxPInputController] key UP clicked");
    if (!m_enabled) {
        return;
    }
    // A remote's or gamepad's keys (back, direction pad, centre and buttons)
    // and the keyboard's own: Escape, the arrows, Enter and Space.
    switch (key) {
    case KeyCode::KEY_SYSREQ:
    case KeyCode::KEY_CAPITAL_E:
    case KeyCode::KEY_ESCAPE:
        keyBackClicked();
        break;
    case KeyCode::KEY_HYPER:
    case KeyCode::KEY_UP_ARROW:
        keyPressed(12);
        break;
    case KeyCode::KEY_INSERT:
    case KeyCode::KEY_DOWN_ARROW:
        keyPressed(13);
        break;
    case KeyCode::KEY_HOME:
    case KeyCode::KEY_LEFT_ARROW:
        keyPressed(14);
        break;
    case KeyCode::KEY_PG_UP:
    case KeyCode::KEY_RIGHT_ARROW:
        keyPressed(15);
        break;
    case KeyCode::KEY_DELETE:
    case KeyCode::KEY_CAPITAL_D:
    case KeyCode::KEY_CAPITAL_G:
    case KeyCode::KEY_CAPITAL_H:
    case KeyCode::KEY_ENTER:
    case KeyCode::KEY_SPACE:
        keyPressed(11);
        break;
    default:
        break;
    }
}

// Code 11 presses the highlighted button; 12, 13, 14 and 15 move the highlight up, down, left and
// right. These are screen codes, separate from the action codes of actionPressed: 12 means up
// here, but the action button's release there.
void VxPInputController::keyPressed(int code)
{
    log("[VxPInputController] - keyPressed: %d", code);
    if (!m_enabled) {
        return;
    }
    VxPScreen* screen = runningScreen();
    if (screen == nullptr) {
        return;
    }
    if (code == 11) {
        screen->pressHighlightedButton();
    } else if (code >= 12 && code <= 15) {
        screen->highlightButton(code);
    }
}

// Sums one unit step for each held direction code: 1 up, 2 down, 3 right, 4 left. Codes 1 and 3
// together give (1, 1), which is not normalised; 3 and 4 cancel to (0, 0). Codes 9 and 10 share
// the list but add nothing.
engine::Vec2 VxPInputController::movementVector() const
{
    engine::Vec2 vector;
    for (int code : m_pressedActions) {
        switch (code) {
        case 1:
            vector += engine::Vec2(0.0f, 1.0f);
            break;
        case 2:
            vector += engine::Vec2(0.0f, -1.0f);
            break;
        case 3:
            vector += engine::Vec2(1.0f, 0.0f);
            break;
        case 4:
            vector += engine::Vec2(-1.0f, 0.0f);
            break;
        default:
            break;
        }
    }
    return vector;
}

// Codes 1 to 4 move, 5 to 8 are character actions, and 9 and 10 drive motors. Other codes have no
// built-in effect but still reach the bindings and the spawning units below.
void VxPInputController::actionPressed(int code, engine::Node* source)
{
    if (!m_enabled) {
        return;
    }
    if (code >= 1 && code <= 4) {
        m_pressedActions.push_back(code);
        dispatchMovement(movementVector());
    } else if (code >= 5 && code <= 8) {
        // These codes are passed on at once and not stored in m_pressedActions, so a character
        // added later does not receive them.
        forEachLiveCharacter([code](VxPObjectAssetCharacter* character) { characterAction(character, code, true); });
    } else if (code == 9 || code == 10) {
        m_pressedActions.push_back(code);
        applyMotorSpeeds();
    }
    callBindings(code, source);
    setControlsSpawning(code, true);
}

void VxPInputController::actionReleased(int code, engine::Node* source)
{
    if (!m_enabled) {
        return;
    }
    if (code >= 1 && code <= 4) {
        // Every entry of the code is removed, so one release ends it however many presses were
        // recorded.
        m_pressedActions.erase(std::remove(m_pressedActions.begin(), m_pressedActions.end(), code),
                               m_pressedActions.end());
        dispatchMovement(movementVector());
        applyMotorSpeeds();
    } else if (code >= 5 && code <= 8) {
        forEachLiveCharacter([code](VxPObjectAssetCharacter* character) { characterAction(character, code, false); });
    } else if (code == 9 || code == 10) {
        m_pressedActions.erase(std::remove(m_pressedActions.begin(), m_pressedActions.end(), code),
                               m_pressedActions.end());
        applyMotorSpeeds();
    }
    callBindings(code, source);
    setControlsSpawning(code, false);
}

void VxPInputController::forEachLiveCharacter(const std::function<void(VxPObjectAssetCharacter*)>& call)
{
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        // The list may hold assets that are not characters; those have no such actions and are
        // passed over.
        auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object);
        if (character != nullptr && isLive(character)) {
            call(character);
        }
    }
}

// Press and release go out under different codes: the press as code 11, the release as a release
// of code 12. A callback for both must therefore be bound to both. A null sender gives a null
// source, for which callBindings applies no model filter.
void VxPInputController::actionButtonPressed(engine::Ref* sender)
{
    actionPressed(11, dynamic_cast<engine::Node*>(sender));
}

void VxPInputController::actionButtonReleased(engine::Ref* sender)
{
    actionReleased(12, dynamic_cast<engine::Node*>(sender));
}

void VxPInputController::callBindings(int code, engine::Node* source)
{
    auto found = m_actionBindings.find(code);
    if (found == m_actionBindings.end()) {
        return;
    }
    // A copy: callbacks may bind and unbind.
    const std::vector<Binding> bindings = found->second;
    for (const Binding& binding : bindings) {
        if (binding.target == nullptr || !binding.callback) {
            continue;
        }
        // A binding with a model id accepts only sources holding that model: id 40 is skipped for
        // a source holding 41 or none. A binding with id 0, or a call without a source, passes
        // unfiltered.
        if (binding.modelId != 0 && source != nullptr) {
            std::uint32_t id = 0;
            if (!sourceModelId(source, id) || id != binding.modelId) {
                continue;
            }
        }
        binding.callback(source);
    }
}

void VxPInputController::setControlsSpawning(int code, bool spawning)
{
    auto found = inputReceivers.find(code);
    if (found == inputReceivers.end()) {
        return;
    }
    // Works on a copy, so setSpawning may lead to addControl or removeControl without upsetting
    // the loop.
    const std::vector<VxPObjectAsset*> units = found->second;
    for (VxPObjectAsset* unit : units) {
        unit->setSpawning(spawning);
    }
}

// Recomputes each motor's speed from the held codes instead of adjusting the old one, so it can be
// called at any time. With a linker speed of 3, code 9 gives -3, code 10 gives 3, and both or
// neither give 0, which stops the motor.
void VxPInputController::applyMotorSpeeds()
{
    for (const Motor& motor : m_motors) {
        if (motor.joint == nullptr) {
            continue;
        }
        // A motor without a linker gets speed 0 whatever is held.
        const float speed = motor.linker ? motor.linker->speed() : 0.0f;
        float total = 0.0f;
        for (int code : m_pressedActions) {
            if (code == 9) {
                total -= speed;
            } else if (code == 10) {
                total += speed;
            }
        }
        VxPhysicsGuard::setMotorSpeed(motor.joint, total);
    }
}

void VxPInputController::bindKey(int code, const void* target, Callback callback, std::uint32_t modelId)
{
    // Bindings of one code are called in the order they were added. A model id of 0 accepts any
    // source.
    m_actionBindings[code].push_back(Binding{target, std::move(callback), modelId});
}

void VxPInputController::unbindComponent(const void* target)
{
    for (auto& entry : m_actionBindings) {
        std::vector<Binding>& bindings = entry.second;
        // Removes the target's first binding under each code, so a target bound twice to one code
        // needs a second call.
        auto found = std::find_if(bindings.begin(), bindings.end(),
                                  [target](const Binding& binding) { return binding.target == target; });
        if (found != bindings.end()) {
            bindings.erase(found);
        }
    }
}

// Calls the bindings of a code directly, without recording a held action and without regard to
// m_enabled. The filter compares the tag instead of the source's model: 0 on either side matches
// everything, otherwise the two ids must be equal.
void VxPInputController::emitAction(engine::Node* value, int code, std::uint32_t tag)
{
    auto found = m_actionBindings.find(code);
    if (found == m_actionBindings.end()) {
        return;
    }
    // A callback may bind or unbind here too; the change takes effect from the next call.
    const std::vector<Binding> bindings = found->second;
    for (const Binding& binding : bindings) {
        if (binding.target == nullptr || !binding.callback) {
            continue;
        }
        if (binding.modelId == 0 || tag == 0 || tag == binding.modelId) {
            binding.callback(value);
        }
    }
}

void VxPInputController::addControl(VxPObjectAsset* unit, int code)
{
    // The unit is not retained, so removeControl or clearControls must come before it is
    // destroyed. One unit may be listed under several codes.
    inputReceivers[code].push_back(unit);
}

void VxPInputController::removeControl(VxPObjectAsset* unit)
{
    for (auto& entry : inputReceivers) {
        std::vector<VxPObjectAsset*>& units = entry.second;
        auto found = std::find(units.begin(), units.end(), unit);
        if (found != units.end()) {
            units.erase(found);
        }
    }
}

void VxPInputController::clearControls()
{
    inputReceivers.clear();
}

void VxPInputController::addMotor(const Motor& motor)
{
    m_motors.push_back(motor);
}

void VxPInputController::clearMotors()
{
    m_motors.clear();
}

// Finds the motors through the joints attached to each object's body, so it must run while the
// bodies and joints still exist. A joint is in the lists of both bodies it connects, so naming
// either object is enough. Null objects and objects without a body are skipped.
void VxPInputController::removeMotorsOfObjects(std::vector<VxPObject*> objects)
{
    for (VxPObject* object : objects) {
        b2Body* body = object ? object->getBody() : nullptr;
        if (body == nullptr) {
            continue;
        }
        for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
            const b2Joint* joint = edge->joint;
            m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                          [joint](const Motor& motor) { return motor.joint == joint; }),
                           m_motors.end());
        }
    }
}

void VxPInputController::addCharacter(VxPObjectAsset* object)
{
    if (object == nullptr) {
        return;
    }
    object->retain();
    m_characters.push_back(object);
    m_noCharacterYet = false;
    // Sends the held direction again, so a character added while a direction is held starts moving
    // without a new press.
    dispatchMovement(movementVector());
}

void VxPInputController::removeCharacter(VxPObjectAsset* object)
{
    auto found = std::find(m_characters.begin(), m_characters.end(), object);
    if (found == m_characters.end()) {
        return;
    }
    // The entry is erased before the release, which may destroy the object. An object not in the
    // list is not released, which keeps the retains balanced.
    m_characters.erase(found);
    object->release();
}

bool VxPInputController::hasLiveCharacter() const
{
    for (const VxPObjectAsset* object : m_characters) {
        if (isLive(object)) {
            return true;
        }
    }
    // After a reset this is true until the first character is added, so a level still being set up
    // does not count as having lost its characters. Once one was added, an empty list gives false.
    return m_noCharacterYet;
}

std::vector<VxPObjectAssetCharacter*> VxPInputController::playerCharacters() const
{
    std::vector<VxPObjectAssetCharacter*> characters;
    for (VxPObjectAsset* object : m_characters) {
        // Dying characters are included, and the returned pointers carry no retain of their own.
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
            characters.push_back(character);
        }
    }
    return characters;
}

void VxPInputController::dispatchMovement(const engine::Vec2& vector)
{
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        // Unlike the character actions, the direction goes to every live registered asset, not
        // just to characters.
        if (isLive(object)) {
            object->setDirection(vector);
        }
    }
}

// The stick's values go straight to the characters and are not recorded, so movementVector does
// not include them.
void VxPInputController::applyJoystick(float x, float y)
{
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
            character->applyMoveInput(x, y);
        }
    }
}

void VxPInputController::killCharacters()
{
    // The copy keeps the loop valid if a state change leads to removeCharacter.
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
            character->clearProtectors();
        }
        // For characters this comes after clearProtectors; other registered assets get the dying
        // state alone.
        object->setState(VxPObject::kStateDying);
    }
}

void VxPInputController::shiftCharacters(float dx, float dy, bool)
{
    const engine::Vec2 offset(dx, dy);
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
            if (!isLive(character)) {
                continue;
            }
            // A character with a fixed position has its drive position shifted; any other is given
            // a new target to move to.
            if (character->hasFixedPosition()) {
                character->setDrivePosition(character->drivePosition() + offset);
            } else {
                const engine::Vec2 target = character->getPosition() + offset;
                // A zero offset, or one too small to change the float position, issues no move.
                if (target != character->getPosition()) {
                    character->moveDriveTarget(target);
                }
            }
        } else if (b2Body* body = object->getBody()) {
            // Box2D works in units of 20 scene units, hence the 0.05: a position of 200 shifted by
            // 40 becomes 12. The body keeps its angle.
            const engine::Vec2 target = (object->getPosition() + offset) * 0.05f;
            VxPhysicsGuard::setTransform(body, b2Vec2(target.x, target.y), body->GetAngle());
        }
    }
}

void VxPInputController::placeCharacters(const engine::Vec2& position)
{
    RetainedObjects objects(m_characters);
    for (VxPObjectAsset* object : objects) {
        if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
            // Position and target are set to the same point, so no earlier target pulls the
            // character away. The update with zero time then runs in this call instead of waiting
            // for a frame.
            character->setDrivePosition(position);
            character->moveDriveTarget(position);
            character->update(0.0f);
        }
    }
}

engine::Rect VxPInputController::charactersBounds() const
{
    // Without this the starting extremes below would be returned as a meaningless rectangle.
    if (m_characters.empty()) {
        return engine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The limits start reversed so that the first box replaces all four. lowest() is needed for
    // the maxima because min() is the smallest positive float and would fail for negative
    // coordinates.
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    for (const VxPObjectAsset* object : m_characters) {
        const b2AABB box = object->getBodyAABB();
        minX = std::min(minX, box.lowerBound.x);
        minY = std::min(minY, box.lowerBound.y);
        maxX = std::max(maxX, box.upperBound.x);
        maxY = std::max(maxY, box.upperBound.y);
    }
    // Back from Box2D units to scene units: a box from (1, 2) to (3, 5) gives origin (20, 40) and
    // size 40 by 60.
    minX *= 20.0f;
    minY *= 20.0f;
    maxX *= 20.0f;
    maxY *= 20.0f;
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Averages the start positions of the character models that are direct children of the initial
// sections. It reads models, not registered objects, so it works before a character exists. Starts
// at (100, 0) and (300, 200) give (200, 100).
engine::Vec2 VxPInputController::initialCharactersPosition() const
{
    engine::Vec2 sum;
    int count = 0;
    for (const auto& section : VxModelController::getInstance()->getModelsOfClass<VxModelLevelSection>()) {
        if (!section->initSection()) {
            continue;
        }
        for (const std::shared_ptr<VxModel>& child : section->children()) {
            if (auto character = modelCast<VxModelObjectAssetCharacter>(child)) {
                sum += character->positionAt(0.0f, 0);
                ++count;
            }
        }
    }
    return count == 0 ? engine::Vec2::ZERO : sum / static_cast<float>(count);
}

// Goes from the first registered object to its model, then to the character asset, and returns
// that asset's first health child. A missing step gives null.
std::shared_ptr<VxModelComponentHealth> VxPInputController::firstCharacterHealth() const
{
    if (m_characters.empty()) {
        return nullptr;
    }
    const auto model = modelKindCast<VxModelObjectAssetCharacter>(m_characters.front()->getModel());
    const std::shared_ptr<VxModelAssetCharacter> asset = model ? model->characterAsset() : nullptr;
    if (!asset) {
        return nullptr;
    }
    for (const std::shared_ptr<VxModel>& child : asset->children()) {
        if (auto health = modelCast<VxModelComponentHealth>(child)) {
            return health;
        }
    }
    return nullptr;
}

int VxPInputController::firstCharacterZOrder() const
{
    return m_characters.empty() ? 0 : m_characters.front()->getLocalZOrder();
}

// Clears the characters, held actions and tracking for a fresh start. Bindings, controls and
// motors are left alone; clearControls and clearMotors handle the latter two.
void VxPInputController::reset()
{
    for (VxPObjectAsset* object : m_characters) {
        object->release();
    }
    m_characters.clear();
    m_noCharacterYet = true;
    m_trackedEntries.clear();
    m_pressedActions.clear();
    m_trackedPosition = engine::Vec2::ZERO;
}

void VxPInputController::update(float)
{
    constexpr std::int32_t kStateHidden = 9;
    for (TrackedEntry& entry : m_trackedEntries) {
        // The step is 0.015 per call, whatever time has passed, so a full fade takes about 67
        // updates.
        entry.weight = static_cast<float>(entry.weight + entry.rate * 0.015);
        if (entry.weight >= 1.0f) {
            // From here the weight falls unless the loop below restores it, which it does while
            // the character is neither fading nor removed. A character that dies or hides thus
            // starts to fade out without further bookkeeping.
            entry.rate = -1;
        }
    }
    for (const VxPObjectAsset* object : m_characters) {
        const std::int32_t state = object->state();
        if (state == VxPObject::kStateRemoved) {
            continue;
        }
        const bool fading = state == VxPObject::kStateDying || state == kStateHidden;
        auto found = std::find_if(m_trackedEntries.begin(), m_trackedEntries.end(),
                                  [object](const TrackedEntry& entry) { return entry.object == object; });
        if (found == m_trackedEntries.end()) {
            if (!fading) {
                // The first entry counts fully at once. Later ones start at 0 and grow, so the
                // tracked position slides towards a new character instead of jumping.
                const float weight = m_trackedEntries.empty() ? 1.0f : 0.0f;
                m_trackedEntries.push_back(TrackedEntry{weight, 1, object->getPosition(), object});
            }
            continue;
        }
        if (found->rate < 0 && !fading) {
            found->weight = 1.0f;
        }
        found->position = object->getPosition();
    }
    // The rate test spares an entry just added with weight 0. The object pointer is only compared,
    // so an entry can outlive its character and fade out from the last known position.
    auto gone = std::find_if(m_trackedEntries.begin(), m_trackedEntries.end(),
                             [](const TrackedEntry& entry) { return entry.weight <= 0.0f && entry.rate < 0; });
    if (gone != m_trackedEntries.end()) {
        m_trackedEntries.erase(gone);
    }
    if (m_trackedEntries.empty()) {
        return;
    }
    engine::Vec2 sum;
    float total = 0.0f;
    for (const TrackedEntry& entry : m_trackedEntries) {
        sum += entry.position * entry.weight;
        total += entry.weight;
    }
    // With weight 1 at x 100 and weight 0.5 at x 400 the result is 300 / 1.5 = 200. While the
    // total is below 1, as when the last character fades out, the position stays where it was.
    if (total >= 1.0f) {
        m_trackedPosition = sum / total;
    }
}
