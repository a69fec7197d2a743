#pragma once

#include "core/VxCameraState.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "player/screens/VxPScreen.h"
#include "player/world2d/VxPPowerupWorld.h"
#include "player/world2d/VxPScreenEffects.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class Scene;
class Sprite;
} // namespace engine
class b2World;
class VxModelGeneralSettings;
class VxModelLevelSection;
class VxModelLinker;
class VxModelObject;
class VxModelComponentHealth;
class VxModelScreenScene;
class VxPContactListener;
class VxPGameFieldCamera;
class VxPGameplaySettings;
class VxPInputController;
class VxPObject;
class VxPObjectAsset;
class VxPObjectAssetMirror;
class VxPObjectBackgroundLayer;
class VxPObjectButton;
class VxPScreenUi;

// The screen of a running 2D world. It owns the physics world in which every
// world object's body lives, the game-field camera under which every world
// object hangs, the input controller that drives the characters and the
// interface screen shown over the play. Each frame takes exactly one physics
// step and one fixed step: the fixed step updates and removes the world
// objects, changes the game speed, counts the distance, lays the next level
// section once the camera has advanced far enough and pulls power-ups while a
// magnet is active. Laid sections are built at most 20 objects a frame.
//
// Physics units: a body position in metres is the node position in pixels
// times 0.05.
class VxPScreenScene : public VxPScreen, public VxPPowerupWorld {
public:
    using CameraState = VxCameraState;

    // A laid level section whose objects are still being built.
    struct CreationEntry {
        engine::Vec2 offset;
        std::int32_t nextChild = 0;
        std::shared_ptr<VxModelLevelSection> section;
        // The objects (and buttons) built so far for the entry, retained.
        std::vector<engine::Node*> createdObjects;
    };
    // A copy of an object waiting to be created.
    struct SpawnEntry {
        // Retained until the copy is made.
        VxPObjectAsset* source = nullptr;
        float linearDamping = 0.0f;
        engine::Vec2 velocity;
        // Retained with the source: it may leave the world meanwhile.
        VxPObject* parent = nullptr;
        engine::Vec2 position;
        float rotation = 0.0f;
        // Told of the copy, or of null when none was made.
        std::function<void(VxPObjectAsset* copy)> made;
    };

    // The 2D world being played: the running screen when it is a world
    // screen (a world's pause and game-over screens are its children), or
    // null.
    static VxPScreenScene* playing();

    // A world screen for the screen navigator's world, or null.
    static VxPScreenScene* create();
    // A new scene holding a new world screen as its child with tag 0, or
    // null when the screen cannot be built.
    static engine::Scene* createScene();

    // Empties the queues, removes every world object (bodies included), then
    // deletes the physics world and its contact listener.
    ~VxPScreenScene() override;
    // The program ends with the world in place: every script component of
    // its objects calls its "onRemove" now, in the order in which the
    // world's teardown deletes the objects: those only its queues hold (off
    // the game field), the game field's objects in order, then the input
    // controller's characters (let go to the autorelease pool as they
    // leave), each object before the objects under it. The world is left as
    // it is: no script reaches a world object, and a script sees no entity
    // and no 3D scene, as at its deletion. Told once: the destructor, should
    // it follow, tells nothing more. `goOn` is asked before each call; once
    // it answers false the rest are told nowhere.
    void tellRemovalAtTheEnd(const std::function<bool()>& goOn);

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void pressHighlightedButton() override;
    void highlightButton(int direction) override;
    // The banner decision of the interface screen's model, else the world's.
    bool hasBannerAds() override;
    // Uses the power-up at once: it is built at the tracked character
    // centre, above or below the first character, and taken by that
    // character. Nothing for an empty model.
    bool collectCoin(const std::shared_ptr<VxModelAssetPowerup>& powerup, bool aboveCharacter = false) override;
    // Plays the world the button's "Name" leads to.
    void openNextScreen(const std::shared_ptr<VxModelObjectButton>& button) override;
    // The first 2D world model with that "Key", or empty.
    std::shared_ptr<VxModelScreen> screenModelForKey(const std::string& key) const override;

    // The fixed game step; dt is always 1/60 s.
    virtual void fixedStep(float dt);
    // An overlay shown over the world closed: the world resumes, its
    // interface shows again, restarts its animations and its music.
    virtual void resumeFromOverlay();
    // The direction keys drive the characters: 19 (or up) action 1, 20 (or
    // down) 2, 21 (or left) 4, 22 (or right) 3, 23 (or Enter, Space) 5 on
    // press and release; 96, 99 and 100 press 5 and release nothing.
    virtual void keyPressed(int keyCode);
    virtual void keyReleased(int keyCode);
    // The back key: at game over the interface screen goes back; while the
    // interface has a pause button and the world runs, the world pauses;
    // otherwise the previous interface screen shows.
    virtual void keyBackClicked();
    // Also for the child with tag 77 when it is a layer.
    void setTouchEnabled(bool enabled) override;
    // The interface screen, once taken away (a closed overlay), is no
    // longer the world's.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    // Puts the world into its start state and lays the sections up to the
    // camera.
    void resetWorld();

    // The pause button's action (a null button is the default pause): while
    // the world runs, shows the interface screen of the button's "Name"
    // ("Pause" when there is none) over the paused world.
    virtual void onPauseButton(VxPObjectButton* button);
    // Shows the navigator's current interface screen over the world instead
    // of the one shown; a screen first shown while the world ran resumes
    // it.
    void showCurrentScreen();
    // Back to the previous interface screen, when there is one.
    void closeTopScreen(engine::Ref* sender = nullptr);
    // Back to the world's "UI" screen (the world resumes); false when the
    // world has none.
    bool returnToUiScreen();
    // Jumps to the interface screen or world the world's link of that name
    // leads to, after the interface screen's close animation (ignored while
    // it is closing): a screen shows over the world, paused when asked; a
    // world replaces this one, played again from its start (restart mode 2)
    // when asked. Mode is the navigator's load mode.
    void jumpToScreen(const std::string& name, bool pause, int mode, bool restart);

    // Screen effects: the whole window flashes white, fading over the
    // duration; the screen shakes for the duration. 0 ends the effect.
    void flash(float duration) override;
    void shake(float duration) override;

    // --- Level sections and objects -------------------------------------------------------------------
    // Queues the section for building at the distance along the gameplay
    // direction and returns its "Width"; 0 for no section.
    float addLevelSection(const std::shared_ptr<VxModelLevelSection>& section, float distance);
    // Lays the first section of the world and builds it completely.
    void startLevelSections();
    // A section drawn at random among those allowed at the distance, or
    // empty.
    std::shared_ptr<VxModelLevelSection> nextLevelSection(float distance);
    // Builds up to 20 objects of the first queued section; true when the
    // queue was empty or its first entry has just been finished.
    bool updateCreationQueue();
    // Places an object built outside the queues into the world, relative to
    // the parent object when there is one.
    void addObject(VxPObject* object, engine::Node* parent);
    // Builds one asset object on the game field, with its body.
    VxPObjectAsset* createObjectFromModel(const std::shared_ptr<VxModelObject>& model, VxPObject* parent,
                                          const engine::Vec2& position, float rotation);
    // Queues a copy of the source (retained) to be made on the next frame;
    // `made` is then told of the copy (null when none was made).
    void queueSpawn(VxPObjectAsset* source, VxPObject* parent, const engine::Vec2& position, float rotation,
                    std::function<void(VxPObjectAsset* copy)> made = {});
    void updateSpawnQueue();
    // Marks the object removed once its bounding box lies wholly beyond an
    // enabled edge of the window's rectangle turned by the gameplay angle.
    void removeIfBehind(VxPObject* object);
    // Builds the characters of the initial sections when none is registered
    // yet and a section with the id exists.
    void placeCharactersAtDestination(std::uint32_t sectionId);

    // --- Checkpoints -----------------------------------------------------------------------------------
    void saveCheckpoint(const engine::Vec2& position, std::int32_t sectionId) override;
    // The unactivated checkpoint power-up with the smallest checkpoint value
    // under the node (the game field for null), searched recursively.
    VxPObjectAsset* findCheckpointPowerup(engine::Node* node) const;
    // Activates the next checkpoint power-up, building it from the following
    // sections when it does not exist yet.
    void nextCheckpoint() override;
    // Builds a section's object onto the game field, with its body; null
    // when it is not built or a reached checkpoint.
    VxPObjectAsset* createSectionObject(const std::shared_ptr<VxModelObject>& model, std::int32_t sectionId,
                                        const engine::Vec2& offset, bool skipForeignCharacters);

    // --- World flow -------------------------------------------------------------------------------------
    // Pauses or resumes the world's animations and sounds.
    void setPaused(bool paused);
    // true: a death. With lives left one is lost and the play restarts from
    // the checkpoint; after the last the game is over (logged). false: the
    // world starts again.
    void setGameOver(bool gameOver);
    // The restart button's action: the purchases made once per play are on
    // offer again, every switch is on again, the checkpoint and the scores
    // of the play are cleared and the world starts again.
    void onRestartButton(engine::Ref* sender);
    // Restarts the play; mode 0 does nothing, bit 2 takes back the play's
    // gains and refills the lives, bit 4 returns to the world's "UI" screen.
    void restart(int mode);
    // The restart happens in the next frame, after the interface screen's
    // close animation when there is an interface screen.
    void requestRestart(std::int32_t mode) override;
    // Load mode 2: the run scores chosen by the world's score component are
    // set to 0 (best and total kept).
    void resetSessionScores();
    // Every active, visible enemy unit that is destroyed by collisions, on
    // the game field at any depth, starts dying.
    void killAllEnemies() override;
    // Reports the score where game services exist, then follows the "End"
    // link of the navigation graph.
    void endGame() override;
    VxPObjectAssetPowerup* findActivePowerup(const std::string& type, const VxPObjectAssetPowerup* skip) const override;
    void requestPaused(bool paused) { m_wantedPaused = paused; }

    // --- Accessors ---------------------------------------------------------------------------------------
    b2World* physicsWorld() const override { return m_physicsWorld; }
    VxPScreenUi* getUiScreen() const { return m_uiScreen; }
    bool isPaused() const { return m_paused; }
    bool isGameOver() const { return m_gameOver; }
    std::int32_t pendingRestartMode() const { return m_pendingRestartMode; }
    const std::unordered_set<std::string>& inGameScreens() const { return m_inGameScreens; }
    std::shared_ptr<VxModelScreenScene> getModel() const;
    VxPGameFieldCamera* getGameField() const { return m_gameField; }
    engine::Node* hudNode() const { return m_hudNode; }
    VxPInputController* inputController() const { return m_inputController; }
    void setMagnet(bool active) override { m_magnetActive = active; }
    bool magnetActive() const { return m_magnetActive; }
    // The mirrors the world renders into, in the order they were added (not
    // retained: a mirror leaves the list when it is destroyed).
    void addMirror(VxPObjectAssetMirror* mirror);
    void removeMirror(VxPObjectAssetMirror* mirror);
    const std::vector<VxPObjectAssetMirror*>& mirrors() const { return m_mirrors; }
    // The normal visit, then the mirrors' captures.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override;
    // Renders the running scene once more into every mirror, the interface
    // screen (when given) hidden meanwhile. The scene's visits during the
    // captures do not capture again.
    void captureMirrors(engine::Node* interfaceScreen);
    // The teleports among the direct children of the game field whose
    // "Group ID" equals the value, in child order.
    std::vector<VxPObject*> findTeleports(float value) const;
    // The world's background layers in model order (retained).
    const std::vector<VxPObjectBackgroundLayer*>& backgroundLayers() const { return m_backgroundLayers; }

    float progress() const { return m_progress; }
    float laidLength() const { return m_laidLength; }
    float speedDrop() const { return m_speedDrop; }
    float gameOverCountdown() const { return m_gameOverCountdown; }
    float lastDistance() const { return m_lastDistance; }
    const VxPScreenEffects& effects() const { return m_effects; }
    engine::Sprite* flashSprite() const { return m_flashSprite; }
    engine::Node* pivotNode() const { return m_pivotNode; }
    const std::vector<std::shared_ptr<VxModelLevelSection>>& levelSections() const { return m_levelSections; }
    const std::vector<CreationEntry>& creationQueue() const { return m_creationQueue; }
    const std::vector<SpawnEntry>& spawnQueue() const { return m_spawnQueue; }

    // The value the distance score starts from: the lowest float.
    static constexpr float kNoDistance = std::numeric_limits<float>::lowest();

protected:
    explicit VxPScreenScene(const std::shared_ptr<VxModelScreen>& model);

private:
    void pauseButtonPressed(engine::Ref* sender);
    // Pauses or resumes the animation objects on the game field and the
    // world's sounds, and sets both pause flags.
    void pauseWorld();
    void resumeWorld();
    // The health model that counts the lives: the first registered
    // character's, else the one last seen (a character without a defeated
    // animation leaves the input controller as it dies); empty without one.
    std::shared_ptr<VxModelComponentHealth> livesModel();
    // Runs the creation queue until it is empty, logging the line before
    // every call.
    void drainCreationQueue(const char* line);
    // The sections that can be laid; one line for each refused.
    static std::vector<std::shared_ptr<VxModelLevelSection>>
    usableSections(const std::vector<std::shared_ptr<VxModelLevelSection>>& sections);
    void buildSectionChild(CreationEntry& entry, const std::shared_ptr<VxModelObject>& child);
    // Joins the two objects as the linker says.
    void joinLinked(const std::shared_ptr<VxModelLinker>& linker, VxPObject* a, VxPObject* b);
    void restoreCheckpoint(const CameraState& record);
    // A background layer on the game field for every background model of
    // the world that is not hidden.
    void addBackgroundLayers(const VxModelScreenScene& world);
    void releaseQueues();
    // tellRemovalAtTheEnd for the node's object, then for each of its
    // children in order, each with its subtree; the nodes passed over are
    // left out with their subtrees.
    static void tellRemovalFrom(engine::Node* node, const std::unordered_set<const engine::Node*>& passedOver,
                                const std::function<bool()>& goOn);
    // The level-section model of that id in the world, or empty.
    std::shared_ptr<VxModelLevelSection> sectionWithId(std::int64_t id) const;

    VxPGameFieldCamera* m_gameField = nullptr;
    std::shared_ptr<VxModelGeneralSettings> m_generalSettings;
    VxPGameplaySettings* m_gameplaySettings = nullptr;
    b2World* m_physicsWorld = nullptr;
    VxPContactListener* m_contactListener = nullptr;
    VxPInputController* m_inputController = nullptr;
    std::vector<std::shared_ptr<VxModelLevelSection>> m_levelSections;
    float m_laidLength = 0.0f;
    float m_progress = 0.0f;
    engine::Node* m_hudNode = nullptr;
    VxPScreenUi* m_uiScreen = nullptr;
    bool m_paused = false;
    bool m_gameOver = false;
    bool m_magnetActive = false;
    std::int32_t m_pendingRestartMode = 0;
    // A restart waiting for the interface screen's close animation.
    std::int32_t m_deferredRestartMode = 0;
    std::shared_ptr<VxModelComponentHealth> m_livesModel;
    bool m_wantedPaused = false;
    float m_speedDrop = 0.0f;
    float m_gameOverCountdown = 1.0f;
    VxPScreenEffects m_effects;
    engine::Sprite* m_flashSprite = nullptr;
    std::vector<SpawnEntry> m_spawnQueue;
    std::vector<CreationEntry> m_creationQueue;
    std::vector<VxPObjectAssetMirror*> m_mirrors;
    std::vector<VxPObjectBackgroundLayer*> m_backgroundLayers;
    bool m_capturingMirrors = false;
    std::unordered_set<std::string> m_inGameScreens;
    float m_lastDistance = kNoDistance;
    engine::Node* m_pivotNode = nullptr;
};
