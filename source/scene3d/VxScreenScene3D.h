#pragma once

#include "components/VxCompound.h"
#include "core/VxLineRate.h"
#include "engine/base/Color4F.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/GLProgram.h"
#include "engine/scene/Layer.h"
#include "script/VxJsObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btGhostPairCallback;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class VxBaseRenderPass;
class VxDiscreteDynamicsWorld;
class VxEntityCameraCc;
class VxModel;
class VxEntityCc;
class VxEntityGroundCc;
class VxEntityLightSunCc;
class VxModelEntity;
class VxModelScene;
class VxPScreenUi;
class VxEntityLevelPathCc;
class VxScenePath;
class VxSectionLaying;
class VxShadowmapPass;

namespace engine {
class Camera;
}

// The running 3D scene: an engine layer whose children are the scene's
// entities and cameras, the component container of the scene model's own
// components (script twin of class "Scene"), the owner of the Bullet world,
// and the builder of the scene's entities.
//
// The navigation controller makes it on a scene model, adds it as the only
// child of a new top-level scene and calls init. From then on every engine
// frame calls update, which advances the scene by exactly one fixed step of
// 1/60 s whatever time passed:
//   1. once after init: hide the top-level scene's default cameras (flag 1);
//   2. a requested restart opens the scene model again (this scene is
//      replaced) and ends the frame;
//   3. a paused scene stops here, and so does every frame once the player
//      is asked to stop or its window to close (SIGTERM, the close button,
//      the game's exit; the entity updates of step 6 stop too);
//   4. build the level entities waiting for a frame (see layLevelEntities),
//      then join the entities built since the last frame (see pending
//      entities);
//   5. update the scene's own components;
//   6. update every entity present when this step begins (keyframes and
//      kind work), and retire entities of sectors the scene path dropped:
//      a retiring sector stays while one of its entities is visible from the
//      main camera and not flagged removed; its other entities go (entities
//      under a node tagged kHolderNodeTag or under an asset entity
//      stay: they leave with their parent);
//   7. take out the flagged and retired entities (only the top-most of a
//      removed subtree is named to removeEntity);
//   8. step the Bullet world once and report its contacts to the collision
//      and physics components (see scene3d/physics/VxContactDispatch.h);
//   9. with a sun and a main camera and shadows on, fit the sun's shadow
//      camera to the main camera's view.
//
// Pending entities. buildEntity (and createEntities) make entities at any
// time; they join the scene at the start of the next frame, in three passes
// over the records in order: (1) each entity goes under its record's parent
// (the scene when null), unless it already has a parent (an entity handed on
// while pending stays where it was put) or is a linker (under the scene); the
// record's reference is released and the entity listed in entities (linkers
// are listed when built); (2) camera mask 2 and initEntity, linkers not yet;
// (3) record by record: a linker's initEntity, an asset entity's
// startComponents. An entity built with retain false is in the node tree at
// once and carries a destroy listener keyed by the scene that drops its
// record, so an entity that dies before its frame is never touched.
//
// Teardown. The destructor first marks the container as tearing down (no
// component's removal reaches a half-destroyed scene), logs "Scene 3D
// dealloc", stops the update, empties entities, characters, the count of
// sub-scene entities and the pending records (releasing entities that never
// joined), removes every child while the world still lives (each body owner
// takes its body out), takes the world from the asset entities that outlive
// it, and then deletes the world and its Bullet parts.
//
// Entity kinds come from the entity table (scene3d/entities/VxEntityFactory.h);
// the main camera's engine camera comes from its row.
class VxScreenScene3D : public engine::Layer, public VxCompound, public VxJsObject {
public:
    // The engine tag of the interface screen beside the 3D scene.
    static constexpr int kUiScreenTag = 666;
    // Entities parented to a node of this tag are never retired by sector.
    static constexpr int kHolderNodeTag = 456;
    // The time every frame advances by, whatever the engine's dt.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // The camera flag of the scene's cameras and the mask of every entity.
    static constexpr unsigned short kEntityCameraMask = 2;
    // The width and height of the shadow map.
    static constexpr int kShadowMapSize = 2048;
    // The most entities a scene holds, listed, pending and built inside
    // sub-scenes together: a level of the tool's size holds a few hundred to
    // a few thousand; 20,000 entities that each run a script (or a timer and
    // a spawner, 3,000 of them with a body) keep the player near 200 to
    // 300 MB, far below 1 GiB.
    static constexpr std::size_t kMaxEntities = 20000;
    // The most entities a running scene makes in one frame (spawners,
    // scripts, clones, laid sections): a frame that builds a thousand
    // already stalls the game for a moment, and an endless spawner then
    // reaches the bound above within seconds instead of in one long frame.
    // The scene's own set-up is bound only by kMaxEntities.
    static constexpr std::size_t kMaxEntitiesPerFrame = 1000;

    // One entity built and not yet joined to the running scene.
    struct VxPendingEntity {
        // Where the entity goes; null means the scene itself.
        engine::Node* parent = nullptr;
        VxEntityCc* entity = nullptr;
        // False: the record holds one reference and the entity is not in
        // the node tree yet. True: the entity is in the tree and carries the
        // scene's destroy listener.
        bool listenerRegistered = false;
        // The laying of a level section the entity was built for (0: none).
        std::uint32_t lay = 0;
    };

    // A new scene on the model (which may be empty), not yet initialised and
    // not autoreleased: its creator autoreleases it, adds it to its top-level
    // scene and then calls init.
    explicit VxScreenScene3D(const std::shared_ptr<VxModelScene>& model);
    ~VxScreenScene3D() override;

    // The set-up: the navigator enters the scene's world, the score records
    // are settled, the clear colour, the world and the entities are made,
    // the scene's components initialised, the update scheduled, the "UI"
    // screen opened, the camera's dummy sprite attached, the components
    // started; "Muted" hides the layer. Always true.
    bool init() override;
    // The window clears with the scene's background colour from its entry
    // on, whichever screen set another before (a restarted scene may enter
    // before the one it replaces exits).
    void onEnter() override;

    // The fixed-step frame (dt unused); see above.
    void update(float dt) override;

    // The program ends: every script component of the scene calls its
    // "onRemove" now, in the order of the scene's teardown (the entities
    // that never joined, each before its children; the scene's own
    // components; then the node tree, each entity before its children,
    // children in order), each container marked as tearing down before its
    // components are told, as its destructor does. A script that an
    // "onRemove" made, or moved where the order had passed, is told after
    // the others, wherever it ends up. Told once: the destructor, should it
    // follow, tells nothing more. `goOn` is asked before each call; once it
    // answers false the rest are told nowhere.
    void tellRemovalAtTheEnd(const std::function<bool()>& goOn);
    // Left to the process's end (a scene of many entities at the program's
    // end): its leaving the engine's tree walks none of its nodes, whose
    // exit and cleanup would hold the end back.
    void leaveToTheEnd() { leftToTheEnd_ = true; }
    void onExit() override;
    void cleanup() override;

    // For the main camera, runs the render passes (each visits the scene
    // again) in three sweeps: begin of each, render of each, end of each,
    // leaving out the shadow-map pass while shadows are off. Otherwise draws
    // the node tree, 2D-only in scenes with both "Essential Mode" and "2D
    // Mode".
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    // Builds the sun, the camera and the ground found first in the model's
    // tree (depth first, the model itself first), then every entity child of
    // the model, all with retain true.
    void createEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent, std::int32_t sectorId);
    // Lays the entities of a level section's model under the parent as
    // createEntities does; in a running scene, every entity child of the
    // model is built whole (with its children) in a frame that has made fewer
    // than kMaxEntitiesPerFrame entities, or waits for the next such frames,
    // in order, behind the level entities already waiting: the per-frame
    // bound never drops an entity of the game's level data. Waiting entities
    // meet the kMaxEntities bound when they are built; at most kMaxEntities
    // wait (past that they are refused, one line a second at most), and
    // those whose parent left the scene are never built. Each laying of a
    // section whose tree holds linkers (the one laid while the scene is set
    // up too) is kept by a VxSectionLaying until the section is dropped
    // (retireSector): its linkers link the entities of the same laying only,
    // waiting for those still to join; one whose entity never comes is told
    // (once for each linker model) and goes with the section. Every linker
    // of a section carries its sector and retires with it, out of view once
    // no entity it joins is in view.
    void layLevelEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent, std::int32_t sectorId);
    // The level entities waiting for a frame.
    std::size_t waitingEntityCount() const { return waitingEntities_.size(); }
    // Builds the entity of the model's exact class (and the entities of its
    // children); refused (null, one line a second at most) when the scene
    // holds kMaxEntities or has made kMaxEntitiesPerFrame this frame (not
    // while a waiting level entity is built, see layLevelEntities), and,
    // silently, once the player is asked to stop or its window to close (the
    // window's events are looked at while the entities are built): the
    // camera once (a later camera model moves it under the parent and
    // returns it; the first call returns null), the sun once (a later sun
    // model returns it), the ground once (a later one builds nothing),
    // linkers listed at once, actors' asset entities listed as characters
    // in sector 0; null for a class without a filled row, its children then
    // unbuilt. A null parent means the scene.
    VxEntityCc* buildEntity(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent, std::int32_t sectorId,
                            bool retain);
    // Whether one more entity may be built now (see buildEntity).
    bool mayBuildEntity() const;
    // The same for an entity of the model (an entity model, or the asset a
    // spawner makes one of); when so it is counted (unless `count` is
    // false: buildEntity counts it), else the refusal is logged (one line a
    // second at most).
    bool admitEntity(const VxModel& model, bool count = true);
    // Why the entities of a sub-scene build may or may not be made now.
    enum class SubSceneRoom { kFits, kSceneFull, kFrameFull, kStopping };
    // Whether a sub-scene build of that many entities fits now: with every
    // other entity within kMaxEntities and, while the scene runs, with this
    // frame's within kMaxEntitiesPerFrame. Nothing is counted here.
    SubSceneRoom roomForSubScene(std::size_t count) const;
    // Counts an entity built inside a sub-scene (never listed among
    // entities) toward both bounds, until it is destroyed.
    void countSubSceneEntity(VxEntityCc* entity);
    // The entities the scene counts: listed, pending and built inside
    // sub-scenes; and those made in this frame.
    std::size_t heldEntities() const;
    std::size_t madeThisFrame() const { return madeThisFrame_; }
    // Takes the node and its whole subtree out of entities and characters;
    // with removeFromParent the node leaves its parent too (its destroy
    // listeners run when the engine releases it).
    void removeEntity(engine::Node* node, bool removeFromParent);
    // Drops the pending record of the entity, if any (the destroy listener
    // of entities built with retain false).
    void removePendingRecord(VxEntityCc* entity);

    // The entity of the asset of that name: the first unit-actor model of
    // the store so named, else the first actor model; null when none.
    VxEntityCc* createEntity(const std::string& assetName, engine::Node* parent, bool global);
    // A new entity model of the asset, built under the parent (the scene
    // when null) in sector 0 when global, else in the current sector. In the
    // node tree at once, joined in the next frame (or by forceInit); null
    // for an empty asset.
    VxEntityCc* createEntityFromModel(const std::shared_ptr<VxModel>& asset, engine::Node* parent, bool global);
    // A new linker entity in the current sector, joined in the next frame.
    VxEntityCc* createLinker();
    // A copy of an asset entity (its model deep-copied, overrides and child
    // entities along) under the parent (the scene when null), placed where
    // the source is in the world, with the source's local z-order; it joins
    // in the next frame. Null for an entity of another kind.
    VxEntityCc* clone(VxEntityCc* entity, engine::Node* parent);
    // The entities, in joining order, whose name is the text: an asset
    // entity's name is its asset's, another's its model's.
    std::vector<VxEntityCc*> findEntities(const std::string& name) const;
    // Joins the entity at once when it is still pending (as the next frame
    // would); nothing otherwise.
    void forceInit(VxEntityCc* entity);

    // One entity met by rayTest and where (model units).
    struct RayHit {
        VxEntityCc* entity = nullptr;
        engine::Vec3 point;
    };
    // The asset entities whose display boxes the segment from `from` to `to`
    // (model units) meets, in the order of entities (not by distance), each
    // with its nearest hit point; empty when from = to or a point is not
    // finite.
    std::vector<RayHit> rayTest(const engine::Vec3& from, const engine::Vec3& to) const;

    // The scene path (null before init) and the script's "addLevel": the
    // section so named, scheduled or laid at once.
    VxScenePath* scenePath() const { return scenePath_; }
    void addLevel(const std::string& name, bool schedule);

    // The scene path dropped the sector's section: its entities retire, and
    // the linkers of its layings that never linked go.
    void retireSector(std::int32_t sectorId);
    // Whether the sector's entities are still retiring (one still in view).
    bool isSectorRetiring(std::int32_t sectorId) const { return retiringSectors_.count(sectorId) != 0; }

    // Pauses or resumes the scene, and with it the sounds of the scene's
    // kind (1) and the engine's scheduled work and actions of every node
    // under the scene (particles, streaks, sprite actions): a paused scene is
    // still. A node paused before the pause (a disabled sub-scene) stays
    // paused after it. Nothing when the value is the one it has.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Makes the next update reopen the scene model.
    void restart() { restartRequested_ = true; }
    bool isRestartRequested() const { return restartRequested_; }

    // Makes the screen the scene's interface layer: the previous one (tag
    // 666) and its camera entity leave the top-level scene, the screen's
    // camera entity and then the screen (tag 666, global z-order 1) join it.
    // A screen attached while the scene runs is remembered as a running
    // screen; attaching a running screen again while the scene is paused
    // (the head-up display after a pause menu) resumes the scene and its
    // sounds. Nothing while the scene has no parent.
    void attachUiScreen(VxPScreenUi* screen);
    // Presses, as a click does, the first button of the current interface
    // screen named so whose action is "kNoAction", else the first so named
    // whose action is "kBackButton"; nothing without a screen or a button.
    void pushNavigation(const std::string& name);
    // Opens the screen the scene model's "UI" output leads to, if any.
    void openUiScreen();
    // Puts an invisible sprite of the dummy texture before the main camera.
    void attachCameraDummySprite();

    // Records the game-over flag and hands the score to the platform services.
    void gameOver(bool over);
    bool isGameOver() const { return gameOver_; }

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool shadowsEnabled() const { return shadowsEnabled_; }
    // Switches shadows: every asset entity's 3D models receive them as
    // their own settings say, or none does; switched off, the depth map is
    // cleared once (nothing stays in shadow). The shadow pass and the sun's
    // fit follow from the next frame.
    void setShadowsEnabled(bool enabled);
    const engine::Color4F& backgroundColor() const { return backgroundColor_; }
    // The model's "Fog Start Distance" and "Fog End Distance", read when the
    // scene opens: numbers from 0 to kMaxFogDistance, the end beyond the
    // start; else the defaults (3500, 4000), with one line.
    static constexpr float kMaxFogDistance = 1.0e7f;
    float fogStartDistance() const { return fogStartDistance_; }
    float fogEndDistance() const { return fogEndDistance_; }
    // Stores the colour (0 to 1 a channel) and makes it the renderer's clear
    // colour.
    void setBackgroundColor(const engine::Color4F& color);

    // The main camera's ray through the window point (measured from the
    // window's bottom) meeting the ground plane y = 0, in model units; zero
    // without a main camera.
    engine::Vec3 screenToWorld(const engine::Vec2& point) const;
    // The window point (from the bottom) of a point in model units; zero
    // without a main camera.
    engine::Vec2 worldToScreen(const engine::Vec3& point) const;

    // The providers of the lit materials' uniforms: "fogColor" the
    // background colour; "eyePosition" the main camera's world position (the
    // origin without one); "worldToLightViewportTexCoord" the sun's shadow
    // matrix (the identity without a sun).
    void applyFogColor(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const;
    void applyEyePosition(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const;
    void applyShadowMatrix(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const;
    // The values those providers set.
    engine::Vec3 eyePosition() const;
    engine::Mat4 shadowMatrix() const;

    const std::shared_ptr<VxModelScene>& model() const { return model_; }
    VxDiscreteDynamicsWorld* physicsWorld() const { return world_; }
    // The main camera entity, its engine camera (null without one), the sun
    // and the ground entities. The ground is forgotten when it goes (null
    // also while the ground row builds another kind).
    VxEntityCameraCc* camera() const { return camera_; }
    engine::Camera* mainCamera() const;
    VxEntityLightSunCc* sun() const { return sun_; }
    VxEntityGroundCc* ground() const;
    // Every live entity in joining order, the actors' entities in building
    // order, and the entities waiting for the next frame.
    const std::list<VxEntityCc*>& entities() const { return entities_; }
    // Whether the entity is one of entities.
    bool isListed(const VxEntityCc* entity) const { return listedEntities_.count(entity) != 0; }
    std::vector<VxEntityCc*> characters() const { return characters_; }
    const std::vector<VxPendingEntity>& pendingEntities() const { return pendingEntities_; }

    // The render passes in drawing order (the shadow-map pass, when the sun
    // made one, before the forward pass), the pass running now (null between
    // frames) and the shadow-map pass (null without one).
    const std::vector<std::unique_ptr<VxBaseRenderPass>>& renderPasses() const { return renderPasses_; }
    // Appends a pass the scene does not make itself (a post-effects pass).
    void addRenderPass(std::unique_ptr<VxBaseRenderPass> pass);
    VxBaseRenderPass* currentPass() const { return currentPass_; }
    VxShadowmapPass* shadowPass() const { return shadowPass_; }

    // The container's owner operations: this scene, paused or not.
    VxScreenScene3D* asScene() const override;
    VxScreenScene3D* scene() const override;
    bool isScenePaused() const override { return paused_; }

private:
    // tellRemovalAtTheEnd for the node, then for each of its children in
    // order, each with its subtree; how many components took their removal.
    static std::size_t tellRemovalFrom(engine::Node* node, const std::function<bool()>& goOn);

    // One entity of level data waiting for a frame.
    struct VxWaitingEntity {
        std::shared_ptr<VxModelEntity> model;
        // Held while the record waits; null means the scene.
        engine::Node* parent = nullptr;
        std::int32_t sectorId = 0;
        std::uint32_t lay = 0;
    };

    void initPhysics();
    // The sun, camera and ground of createEntities.
    void createSingleEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent, std::int32_t sectorId);
    // Builds a level entity of the lay with all its children, past the
    // per-frame bound.
    void buildLevelEntity(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent, std::int32_t sectorId,
                          std::uint32_t lay);
    // Builds waiting level entities, oldest first, while the frame has room.
    void buildWaitingEntities();
    // Drops the waiting entities and the layings (at teardown).
    void dropWaitingEntities();
    // The kept laying of that number, or null.
    VxSectionLaying* layingOf(std::uint32_t lay) const;
    // Links the waiting linkers of every laying whose entities have joined;
    // with `frameDone` (the frame's entities have joined), also lets the
    // layings with no entity pending settle, and forgets those that ended.
    void settleLayings(bool frameDone);
    // Pauses the scheduled work and actions of every node under the scene
    // that runs them, and resumes those again.
    void pauseNodes();
    void resumeNodes();
    void settleScores();
    // Background colour and fog distances from the model, each mended with
    // one line.
    void readLookSettings();
    void joinPendingEntities();
    // The frame's join of the records, in their order.
    void joinRecords(const std::vector<VxPendingEntity>& records);
    // The sector of entities made at run time: 0 when global, else the
    // scene path's current one.
    std::int32_t runtimeSector(bool global) const;
    // Hands a linker the entities of its model's "Entity A" and "Entity B"
    // among the records of the batch of the same laying (`lay`), and links
    // the two.
    void joinLinker(VxEntityCc* entity, const std::vector<VxPendingEntity>& records, std::uint32_t lay);
    void updateEntities();
    // The frame's step of the scene path: the path position taken from the
    // first character (an actor's entity) while automatic, then one step.
    void advanceScenePath();
    // The common end of building an asset, label, light or ground entity.
    void listPending(VxEntityCc* entity, engine::Node* parent, std::int32_t sectorId, bool retain);
    // Appends the entity to entities once.
    void listEntity(VxEntityCc* entity);
    void buildChildren(const std::shared_ptr<VxModel>& model, VxEntityCc* entity, std::int32_t sectorId);
    // A new holder node (kHolderNodeTag) under the level path, placed at
    // the path position its model stores for the child (0 when none).
    engine::Node* holderOnPath(VxEntityLevelPathCc* levelPath, std::uint32_t childId);
    VxEntityCc* buildCamera(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent);
    // The shadow-map pass of the sun, in front of the others (none in 2D-only
    // scenes or when its depth target cannot be made).
    // The main camera, watched so that a destroyed one is forgotten.
    void setMainCamera(VxEntityCameraCc* camera);
    // Drops the sun and its shadow pass once the sun entity is gone.
    void forgetSun();
    // The ground reads the shadow map only while the scene's shadows are on.
    void applyGroundShadows();
    void addShadowPass();
    void fitShadowCamera();
    void runRenderPasses(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags);

    btBroadphaseInterface* broadphase_ = nullptr;
    btDefaultCollisionConfiguration* collisionConfiguration_ = nullptr;
    btCollisionDispatcher* dispatcher_ = nullptr;
    btSequentialImpulseConstraintSolver* solver_ = nullptr;
    VxDiscreteDynamicsWorld* world_ = nullptr;
    btGhostPairCallback* ghostPairCallback_ = nullptr;
    btOverlapFilterCallback* overlapFilter_ = nullptr;
    std::shared_ptr<VxModelScene> model_;
    VxEntityCameraCc* camera_ = nullptr;
    std::vector<VxEntityCc*> characters_;
    std::vector<VxPendingEntity> pendingEntities_;
    std::list<VxEntityCc*> entities_;
    // The same entities with their places in entities, for membership tests
    // and for taking one out without going over the list.
    std::unordered_map<const VxEntityCc*, std::list<VxEntityCc*>::iterator> listedEntities_;
    // The entities listed so far: each takes the next number as its place
    // (VxEntityCc::listingOrder).
    std::uint64_t listedCount_ = 0;
    // The storage of the entities an update step goes over, kept across frames.
    std::vector<VxEntityCc*> presentEntities_;
    // The live entities built inside sub-scenes.
    std::unordered_set<VxEntityCc*> subSceneEntities_;
    std::unordered_set<std::int32_t> retiringSectors_;
    VxEntityLightSunCc* sun_ = nullptr;
    VxEntityCc* ground_ = nullptr;
    VxScenePath* scenePath_ = nullptr;
    engine::Color4F backgroundColor_;
    float fogStartDistance_ = 3500.0f;
    float fogEndDistance_ = 4000.0f;
    // The models of the interface screens attached while the scene ran.
    std::unordered_set<const VxModel*> runningUiScreens_;
    bool shadowsEnabled_ = true;
    float speed_ = 0.0f;
    bool gameOver_ = false;
    bool paused_ = false;
    // The nodes the pause stopped, held until it ends.
    std::vector<engine::Node*> pausedNodes_;
    bool restartRequested_ = false;
    bool refreshCameras_ = false;
    // init has run: the per-frame bound applies.
    bool running_ = false;
    // Left to the process's end (leaveToTheEnd).
    bool leftToTheEnd_ = false;
    std::size_t madeThisFrame_ = 0;
    std::deque<VxWaitingEntity> waitingEntities_;
    // The layings of level sections with linkers, by number; the last
    // number given out and the one being built (0: none).
    std::unordered_map<std::uint32_t, std::unique_ptr<VxSectionLaying>> layings_;
    std::uint32_t lastLay_ = 0;
    std::uint32_t buildingLay_ = 0;
    // The laying of the section laid while the scene was set up (0: none):
    // the scene's own linkers link its entities too, built in the same first
    // batch.
    std::uint32_t setUpLay_ = 0;
    // The ids of the linker models told that they make no joint: each is
    // told once.
    std::unordered_set<std::uint32_t> toldLinkers_;
    // A waiting level entity is being built: its children are not held back
    // by the per-frame bound.
    bool buildingLevelEntity_ = false;
    // The node of the level section whose entities are being built (null:
    // none): its linkers hold where it is laid.
    engine::Node* layingNode_ = nullptr;
    // Refused level entities and refused entities, each told once a second
    // at most.
    VxLineRate refusedWaiting_;
    VxLineRate refusedEntities_;
    std::vector<std::unique_ptr<VxBaseRenderPass>> renderPasses_;
    VxBaseRenderPass* currentPass_ = nullptr;
    VxShadowmapPass* shadowPass_ = nullptr;
};
