#pragma once

#include "engine/base/Ref.h"
#include "engine/event/EventKeyboard.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class EventListenerKeyboard;
class Node;
} // namespace engine
class b2RevoluteJoint;
class VxModelComponentHealth;
class VxModelLinker;
class VxPObject;
class VxPObjectAsset;
class VxPObjectAssetCharacter;

// Routes player input to what the player steers in a 2D world. Released keys
// become the navigation codes of the running screen (11 press the
// highlighted button, 12 to 15 move the highlight up, down, left, right);
// the action codes reach the registered characters and actors, the
// button-driven motors, the units that spawn on an action and the bound
// callbacks. It also keeps the smoothly weighted centre of the characters
// that the world's camera follows.
//
// Action codes: 1 up, 2 down, 3 right, 4 left (held directions), 5 jump,
// 6 rotate left, 7 rotate right, 8 shoot, 9 motor clockwise, 10 motor
// counter-clockwise, 11 and 12 the action button's press and release; any
// other code only reaches the bindings and the spawning units.
//
// One instance is current at a time. Each 2D world screen constructs its own,
// which then becomes the current one; getInstance makes one (with the
// keyboard listener) when there is none. While `enabled` is false every key,
// navigation and action entry point only logs. Main thread only.
class VxPInputController : public engine::Ref {
public:
    // Receives the source of an action (the pressed button's node, or null)
    // or the value of an emitted code.
    using Callback = std::function<void(engine::Node*)>;
    struct Binding {
        const void* target = nullptr;
        Callback callback;
        // 0: any source; otherwise only a null source or one whose model has
        // this id.
        std::uint32_t modelId = 0;
    };
    struct Motor {
        b2RevoluteJoint* joint = nullptr;
        std::shared_ptr<VxModelLinker> linker;
    };
    struct TrackedEntry {
        float weight = 0.0f;
        // +1 fading in, -1 fading out.
        int rate = 1;
        engine::Vec2 position;
        // Compared by identity only, never dereferenced.
        const VxPObject* object = nullptr;
    };

    // Empty, enabled, and the current instance from now on. No keyboard
    // listener is made here.
    VxPInputController();
    ~VxPInputController() override;

    // The current instance; made together with the keyboard listener when
    // there is none.
    static VxPInputController* getInstance();
    // The current instance, or null; never makes one.
    static VxPInputController* currentInstance();
    // Deletes the current instance (unless a 2D world screen owns it: it
    // then only stops being current) and removes the keyboard listener; the
    // next getInstance starts afresh.
    static void destroyInstance();

    // The back key: the running screen goes back, while enabled.
    virtual void keyBackClicked();
    // A pressed key other than backspace: only logged.
    virtual void onKeyDown(engine::EventKeyboard::KeyCode key);
    // A released key: back, focus moves and the button press (see the
    // source for the keys).
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key);

    // Navigation code 11 presses the running screen's highlighted button,
    // 12 to 15 move its highlight.
    void keyPressed(int code);

    void actionPressed(int code, engine::Node* source);
    void actionReleased(int code, engine::Node* source);
    // The interface screen's action button: codes 11 and 12 with the button
    // as the source.
    void actionButtonPressed(engine::Ref* sender);
    void actionButtonReleased(engine::Ref* sender);

    void bindKey(int code, const void* target, Callback callback, std::uint32_t modelId = 0);
    // Removes, in every code's list, the first binding of the target.
    void unbindComponent(const void* target);
    // Calls the code's bindings whose model id is 0 or the tag (every one
    // for tag 0) with the value.
    void emitAction(engine::Node* value, int code, std::uint32_t tag);

    // The units whose spawning follows an action code (the shared list).
    void addControl(VxPObjectAsset* unit, int code);
    void removeControl(VxPObjectAsset* unit);
    void clearControls();

    void addMotor(const Motor& motor);
    void clearMotors();
    // Forgets the motors whose joints hang on the objects' bodies; called
    // before those bodies are destroyed.
    void removeMotorsOfObjects(std::vector<VxPObject*> objects);

    // Registers a player character or actor (retained) and moves it at once
    // with the held directions.
    void addCharacter(VxPObjectAsset* object);
    void removeCharacter(VxPObjectAsset* object);
    // True when any registered object is not dying; with none alive, true
    // only until the first character was added.
    bool hasLiveCharacter() const;
    // The movement direction for every registered object that is not dying.
    void dispatchMovement(const engine::Vec2& vector);
    // The joystick's increment for every registered player character.
    void applyJoystick(float x, float y);
    // Every registered object dies; characters first lose their protection.
    void killCharacters();
    // Moves the live characters (and the actors) by the offset.
    void shiftCharacters(float dx, float dy, bool force);
    // Puts every player character at the position and updates it once.
    void placeCharacters(const engine::Vec2& position);

    const engine::Vec2& trackedPosition() const { return m_trackedPosition; }
    // The union of the registered objects' physics boxes, in pixels; zero
    // with none.
    engine::Rect charactersBounds() const;
    // The mean position of the characters placed in the initial level
    // sections; (0, 0) when there is none.
    engine::Vec2 initialCharactersPosition() const;
    // The first registered object's health component model, or empty.
    std::shared_ptr<VxModelComponentHealth> firstCharacterHealth() const;
    int firstCharacterZOrder() const;

    // Forgets the characters, the tracking and the held actions; bindings,
    // controls and motors stay.
    void reset();
    // The tracking step, once a frame.
    void update(float dt);

    // Set by the 2D world screen that made the controller and releases it.
    void setOwnedByScreen(bool owned) { m_ownedByScreen = owned; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool noCharacterYet() const { return m_noCharacterYet; }
    const std::vector<VxPObjectAsset*>& characters() const { return m_characters; }
    // The registered objects that are player characters, in order.
    std::vector<VxPObjectAssetCharacter*> playerCharacters() const;
    const std::vector<int>& pressedActions() const { return m_pressedActions; }
    const std::vector<Motor>& motors() const { return m_motors; }
    const std::map<int, std::vector<Binding>>& actionBindings() const { return m_actionBindings; }
    const std::vector<TrackedEntry>& trackedEntries() const { return m_trackedEntries; }
    // The sum of the held direction vectors.
    engine::Vec2 movementVector() const;

private:
    void applyMotorSpeeds();
    // Calls the function for every registered player character that is not
    // dying, in order.
    void forEachLiveCharacter(const std::function<void(VxPObjectAssetCharacter*)>& call);
    void callBindings(int code, engine::Node* source);
    void setControlsSpawning(int code, bool spawning);

    std::vector<VxPObjectAsset*> m_characters;
    std::vector<int> m_pressedActions;
    std::vector<Motor> m_motors;
    std::map<int, std::vector<Binding>> m_actionBindings;
    bool m_noCharacterYet = true;
    engine::Vec2 m_trackedPosition;
    std::vector<TrackedEntry> m_trackedEntries;
    bool m_enabled = true;
    bool m_ownedByScreen = false;
};
