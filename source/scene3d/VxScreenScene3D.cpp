/*
 * Builds a 3D scene from its model tree, steps it by a fixed time step and draws it through a list
 * of render passes. Apart from the camera and the sun, a built entity gets a pending record, and
 * an update or forceInit later joins it: lists it, puts it in the node tree if it is not there yet
 * and runs its set-up. Entities of a level section beyond the frame's quota wait one stage
 * earlier, in a queue of models. The main camera, sun and ground are plain pointers which destroy
 * listeners clear. Teardown takes the bodies out while the physics world still lives.
 */
#include "scene3d/VxScreenScene3D.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/platform/Application.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/interface/VxPObjectButton.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/sound/VxSound.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityGroundCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/path/VxEntityLevelPathCc.h"
#include "scene3d/path/VxLevelPathShapeCc.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/path/VxSectionLaying.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxContactDispatch.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/physics/VxOverlapFilterCallback.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "scene3d/rendering/VxForwardPass.h"
#include "scene3d/rendering/VxRenderOptions.h"
#include "scene3d/rendering/VxShadowmapPass.h"
#include "script/VxScriptClassTable.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The kind of the sounds a 3D scene pauses with itself.
constexpr std::int32_t kSceneSoundKind = 1;

// The first model of the class in the tree: the model itself, then each
// child in order, depth first.
template <typename T>
std::shared_ptr<T> findFirstInTree(const std::shared_ptr<VxModel>& model)
{
    // An empty entry in a child list ends its branch here, so the callers need no check of their
    // own.
    if (!model) {
        return nullptr;
    }
    // The model is tried before its children, so of two nested models of the class the outer one
    // is found.
    if (std::shared_ptr<T> found = modelCast<T>(model)) {
        return found;
    }
    for (const std::shared_ptr<VxModel>& child : model->children()) {
        if (std::shared_ptr<T> found = findFirstInTree<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The sun, camera and ground models a scene (or an entity) builds first.
std::shared_ptr<VxModelLightSun> findSunModel(const std::shared_ptr<VxModel>& model)
{
    return findFirstInTree<VxModelLightSun>(model);
}

std::shared_ptr<VxModelCamera> findCameraModel(const std::shared_ptr<VxModel>& model)
{
    return findFirstInTree<VxModelCamera>(model);
}

std::shared_ptr<VxModelEntityGround> findGroundModel(const std::shared_ptr<VxModel>& model)
{
    return findFirstInTree<VxModelEntityGround>(model);
}

// A new shared copy of an asset entity's model; empty for another kind.
std::shared_ptr<VxModelEntityAsset> cloneEntityAssetModel(const std::shared_ptr<VxModelEntity>& source)
{
    return source ? modelCast<VxModelEntityAsset>(source->cloneShared()) : nullptr;
}

// Goes by the entity's model and not by the class of its node, which joinRecords and joinLinker
// test separately.
bool isLinker(const VxEntityCc* entity)
{
    return entity != nullptr && modelCast<VxModelEntityLinker>(entity->model()) != nullptr;
}

// The asset entity of the node, or null.
VxEntityAssetCc* containerOf(engine::Node* node)
{
    return dynamic_cast<VxEntityAssetCc*>(node);
}

// Walks up the parent links, so it costs the depth of the node. A node counts as its own ancestor,
// and a null node gives false.
bool isDescendantOrSelf(const engine::Node* node, const engine::Node* ancestor)
{
    for (const engine::Node* at = node; at != nullptr; at = at->getParent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// Bullet's narrow phase, pair by pair, until the player is asked to stop or
// its window to close: a long step in progress then ends sooner.
void nearCallbackUntilStop(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    // A pair passed over here gets no new contacts from this step.
    if (!engine::Application::endRequested()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

} // namespace

// The forward pass goes into the list first, and addShadowPass later inserts its own pass in front
// of it. Physics, entities and the path are made in init.
VxScreenScene3D::VxScreenScene3D(const std::shared_ptr<VxModelScene>& model)
    : VxCompound(model, Deferred{}), model_(model)
{
    renderPasses_.push_back(std::make_unique<VxForwardPass>(this));
    buildComponents();
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kScene, this);
}

// The order of the steps matters: linkers let go while the bodies exist, the nodes leave while the
// world exists, and the listeners that write to this scene come off before it is gone. The null
// checks on world_ cover a scene whose physics was not set up.
VxScreenScene3D::~VxScreenScene3D()
{
    setTearingDown();
    log("Scene 3D dealloc");
    unscheduleUpdate();

    // Every linker lets its joint go first.
    for (VxEntityCc* entity : entities_) {
        if (auto* linker = dynamic_cast<VxEntityLinkerCc*>(entity)) {
            linker->detach();
        }
    }
    // An asset entity that outlives the scene (a script keeps it) must not
    // reach the world any more; the others take their bodies out as they go.
    std::unordered_set<VxEntityCc*> assetEntities;
    // An entity that ends during the steps below drops out of the set through its listener, so
    // after removeAllChildren the set holds just the asset entities still referenced elsewhere.
    // The address of world_ is the key by which these listeners are taken off again.
    for (VxEntityCc* entity : entities_) {
        if (dynamic_cast<VxEntityAssetCc*>(entity) != nullptr && assetEntities.insert(entity).second) {
            entity->addDestroyListener(&world_, [&assetEntities](VxEntityCc* dying) { assetEntities.erase(dying); });
        }
    }
    // These lists hold plain pointers. The joined entities still hang in the tree, and
    // removeAllChildren lets them go later.
    entities_.clear();
    listedEntities_.clear();
    characters_.clear();
    // The listener captures this scene, so it has to come off before the scene ends, as the entity
    // may live longer.
    for (VxEntityCc* entity : subSceneEntities_) {
        entity->removeDestroyListeners(&subSceneEntities_);
    }
    subSceneEntities_.clear();
    std::vector<VxPendingEntity> pending;
    // Swapped out first: a release may end an entity, and a listener then edits the member and not
    // the list being walked.
    pending.swap(pendingEntities_);
    for (const VxPendingEntity& record : pending) {
        // A record with a listener belongs to an entity that its parent node already holds, so
        // just the listener goes. A record without one owns the creator's reference and gives it
        // back.
        if (record.listenerRegistered) {
            record.entity->removeDestroyListeners(this);
        } else {
            record.entity->release();
        }
    }
    dropWaitingEntities();
    // pauseNodes took a reference to each of these nodes. A scene that ends while paused does not
    // get to resumeNodes, so they are given back here.
    for (engine::Node* node : pausedNodes_) {
        node->release();
    }
    pausedNodes_.clear();
    // This takes the camera's listener off as well. Those of the sun and the ground come off by
    // hand below, since all three write to members of this scene.
    setMainCamera(nullptr);
    if (sun_ != nullptr) {
        sun_->removeDestroyListeners(&sun_);
    }
    sun_ = nullptr;
    if (ground_ != nullptr) {
        ground_->removeDestroyListeners(&ground_);
    }
    ground_ = nullptr;
    // The path node is a child of the scene, so the pointer alone is dropped here.
    scenePath_ = nullptr;
    // Both pass pointers point to objects that renderPasses_ owns, so they are cleared before the
    // list is.
    currentPass_ = nullptr;
    shadowPass_ = nullptr;
    renderPasses_.clear();
    // Every touching pair goes at once: each body taken out would otherwise
    // look through all the pairs left.
    if (world_ != nullptr) {
        struct RemoveEvery : btOverlapCallback {
            bool processOverlap(btBroadphasePair&) override { return true; }
        } every;
        world_->getPairCache()->processAllOverlappingPairs(&every, dispatcher_);
    }
    // While the world lives: every body's owner takes its body out.
    removeAllChildren();
    for (VxEntityCc* entity : assetEntities) {
        entity->removeDestroyListeners(&world_);
        // The plain cast is enough, since an entity gets into the set only after the dynamic cast
        // to this class has succeeded.
        auto* asset = static_cast<VxEntityAssetCc*>(entity);
        asset->setPhysicsWorld(nullptr);
        for (VxComponent* component : asset->components()) {
            if (auto* physics = dynamic_cast<VxComponentPhysics3D*>(component)) {
                physics->forgetWorld();
            } else if (auto* sensor = dynamic_cast<VxComponentCollision*>(component)) {
                sensor->forgetWorld();
            }
        }
    }
    // Path shapes and a ground still held elsewhere (a node the autorelease
    // pool keeps until the frame ends) take their bodies out now.
    for (int i = world_ != nullptr ? world_->getNumCollisionObjects() - 1 : -1; i >= 0; --i) {
        // The index runs downwards because Bullet fills the gap of a removed object with the last
        // one, which this walk has then already seen. With objects 0, 1 and 2, taking out 1 moves
        // 2 into its slot, and 0 comes next.
        const VxBodyOwner* owner = VxBodyOwner::of(world_->getCollisionObjectArray()[i]);
        if (owner == nullptr) {
            continue;
        }
        if (auto* shape = dynamic_cast<VxLevelPathShapeCc*>(owner->node)) {
            shape->forgetWorld();
        } else if (auto* ground = dynamic_cast<VxEntityGroundCc*>(owner->entity)) {
            ground->forgetWorld();
        }
    }

    // The world goes first, as its destructor still works through the dispatcher and the
    // broadphase. It owns none of the helpers it was given, so they are deleted one by one after
    // it.
    delete world_;
    world_ = nullptr;
    delete overlapFilter_;
    delete ghostPairCallback_;
    delete solver_;
    delete dispatcher_;
    delete collisionConfiguration_;
    delete broadphase_;
    releaseJsObject();
}

// Tells the scripts of their removal without taking a node out of the tree itself. Pending
// entities whose record owns them are walked by record, as they may hang in no tree yet; those
// with a listener are reached through their parent. The count starts at 1 to enter the loop, and
// the first round that takes no removal ends it.
void VxScreenScene3D::tellRemovalAtTheEnd(const std::function<bool()>& goOn)
{
    setTearingDown();
    // A script told may move an entity the walk has not reached under one
    // it has passed, or take an earlier sibling away, so that the walk steps
    // over one: the walk goes again, passing over what took its removal
    // already, until a walk takes none.
    for (std::size_t taken = 1; taken > 0;) {
        taken = 0;
        // By index, copying no list (a copy of twenty thousand entries,
        // taken where the allocator has just freed much, costs more than
        // the walk): a script told may build an entity, which is told too.
        for (std::size_t i = 0; i < pendingEntities_.size(); ++i) {
            if (!pendingEntities_[i].listenerRegistered) {
                taken += tellRemovalFrom(pendingEntities_[i].entity, goOn);
            }
        }
        taken += tellComponentsRemoval(goOn);
        const std::vector<engine::Node*>& children = getChildren();
        for (std::size_t i = 0; i < children.size(); ++i) {
            taken += tellRemovalFrom(children[i], goOn);
        }
    }
}

// Returns how many removals were taken in the subtree, which is what keeps the caller's rounds
// going. The node's own components come before its children, and the children are read by index
// because a script may change the list during the walk.
std::size_t VxScreenScene3D::tellRemovalFrom(engine::Node* node, const std::function<bool()>& goOn)
{
    // Held while its scripts run, which may take it out of the tree.
    node->retain();
    std::size_t taken = 0;
    if (auto* container = dynamic_cast<VxCompound*>(node)) {
        taken += container->tellComponentsRemoval(goOn);
    }
    const std::vector<engine::Node*>& children = node->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        taken += tellRemovalFrom(children[i], goOn);
    }
    node->release();
    return taken;
}

// With leftToTheEnd_ set the base class is not called, so the layer's own exit work is left out.
// cleanup follows the same rule.
void VxScreenScene3D::onExit()
{
    if (!leftToTheEnd_) {
        engine::Layer::onExit();
    }
}

void VxScreenScene3D::cleanup()
{
    if (!leftToTheEnd_) {
        engine::Layer::cleanup();
    }
}

// asScene and scene are const methods that still hand out a scene the caller may change, hence the
// casts.
VxScreenScene3D* VxScreenScene3D::asScene() const
{
    return const_cast<VxScreenScene3D*>(this);
}

VxScreenScene3D* VxScreenScene3D::scene() const
{
    return const_cast<VxScreenScene3D*>(this);
}

// ground_ is held as a plain entity, so null means either that there is no ground or that the
// entity built for it is of another class.
VxEntityGroundCc* VxScreenScene3D::ground() const
{
    return dynamic_cast<VxEntityGroundCc*>(ground_);
}

engine::Camera* VxScreenScene3D::mainCamera() const
{
    return entityCamera(camera_);
}

// Sets the scene up while running_ is still false, so the quota of entities per frame does not
// apply yet. Most entities are only pending when it returns, and the first update joins them.
bool VxScreenScene3D::init()
{
    if (!engine::Layer::init()) {
        return true;
    }
    const std::string name = model_ ? model_->name() : std::string();
    VxScreenNavigator::getInstance()->resetFrom(name);
    settleScores();

    if (model_) {
        readLookSettings();
        speed_ = model_->speed();
    }
    engine::Director::getInstance()->getRenderer()->setClearColor(backgroundColor_);

    // sun_ and camera_ must be cleared before createEntities fills them. initPhysics clears
    // ground_, so it has to come before createEntities too.
    sun_ = nullptr;
    camera_ = nullptr;
    initPhysics();
    createEntities(model_, this, 0);
    // The creator's reference goes to the autorelease pool and addChild takes one of its own. The
    // member stays a plain pointer.
    scenePath_ = new VxScenePath(this, levelSectionsOf(model_));
    scenePath_->autorelease();
    addChild(scenePath_);
    initComponents();
    // A section laid in this call takes the branch of layLevelEntities that builds at once,
    // because running_ is still false.
    scenePath_->addFirstSection();
    scheduleUpdate();
    // This reaches the nodes that are in the tree now. Pending entities get the same mask in
    // joinRecords.
    setCameraMask(kEntityCameraMask, true);
    openUiScreen();
    // Needs the main camera, which buildCamera puts in the tree at once and does not leave
    // pending.
    attachCameraDummySprite();
    startComponents();
    refreshCameras_ = true;
    // A muted scene is set up in full like another; it is hidden and nothing more.
    if (model_ && model_->muted()) {
        setVisible(false);
    }
    return true;
}

void VxScreenScene3D::onEnter()
{
    engine::Layer::onEnter();
    // The clear colour is state of the renderer and not of the scene, so another scene may have
    // changed it since init.
    engine::Director::getInstance()->getRenderer()->setClearColor(backgroundColor_);
}

void VxScreenScene3D::readLookSettings()
{
    engine::Color4F color = model_->backgroundColor();
    // A NaN fails both comparisons and so counts as out of range.
    auto channel = [](float value) { return value >= 0.0f && value <= 255.0f; };
    if (!channel(color.r) || !channel(color.g) || !channel(color.b) || !channel(color.a)) {
        VxDataRepair::report("VxScreenScene3D", *model_, "Background Color",
                             "has a channel that is no number from 0 to 255; its default is used instead");
        color = engine::Color4F(37.0f, 37.0f, 37.0f, 255.0f);
    }
    // The model's channels run from 0 to 255 and the renderer's from 0 to 1, so the default 37
    // becomes about 0.145.
    backgroundColor_ = engine::Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    fogStartDistance_ = model_->fogStartDistance();
    fogEndDistance_ = model_->fogEndDistance();
    auto distance = [](float value) { return value >= 0.0f && value <= kMaxFogDistance; };
    // Equal distances are refused too, as fog from 3500 to 3500 has no range to fade over.
    if (!distance(fogStartDistance_) || !distance(fogEndDistance_) || !(fogEndDistance_ > fogStartDistance_)) {
        // The end distance is named whenever the start is in range by itself. A start of 5000 with
        // an end of 4000 is therefore reported as the end. Both values are replaced together, so
        // that the pair stays in order.
        VxDataRepair::report("VxScreenScene3D", *model_,
                             distance(fogStartDistance_) ? "Fog End Distance" : "Fog Start Distance",
                             "is no number from 0 to 1e7 with the end beyond the start; the defaults 3500 and 4000 "
                             "are used instead");
        fogStartDistance_ = 3500.0f;
        fogEndDistance_ = 4000.0f;
    }
}

// Takes what this scene's last run added out of the game-wide scores, then resets the scene's own.
// With 120 coins in the game-wide record and 30 of them from this scene, the game-wide record goes
// on from 90.
void VxScreenScene3D::settleScores()
{
    const std::string name = model_ ? model_->name() : std::string();
    VxScoreEntry& global = scoresFor(std::string());
    // Both records are restored before the subtraction, and the game-wide one is stored at the
    // end, after it has been reduced.
    global.restoreSnapshot();
    // A scene without a name keeps its scores in the game-wide record: taking
    // its run out of that record leaves every current value 0.
    VxScoreEntry& own = scoresFor(name);
    own.restoreSnapshot();
    global.distance.current = std::max(global.distance.current - own.distance.current, 0.0f);
    // In 64 bits: no pair of 32-bit values overflows.
    auto difference = [](std::int32_t a, std::int32_t b) {
        // As an example, 5 - (-2147483648) is 2147483653 in 64 bits and is cut to 2147483647,
        // while 3 - 8 gives 0.
        const std::int64_t value = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
    };
    global.coins.current = difference(global.coins.current, own.coins.current);
    global.points.current = difference(global.points.current, own.points.current);
    own.resetScoreTriples(false);
    global.storeSnapshot();
}

void VxScreenScene3D::initPhysics()
{
    restartRequested_ = false;
    refreshCameras_ = false;
    ground_ = nullptr;

    broadphase_ = new btDbvtBroadphase();
    btDefaultCollisionConstructionInfo info;
    // Null pools make Bullet allocate its own, with the numbers of elements given below.
    info.m_persistentManifoldPool = nullptr;
    info.m_collisionAlgorithmPool = nullptr;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    // Bullet takes the larger of this and the sizes of its own algorithms, so 0 adds nothing.
    info.m_customCollisionAlgorithmMaxElementSize = 0;
    info.m_useEpaPenetrationAlgorithm = true;
    collisionConfiguration_ = new btDefaultCollisionConfiguration(info);
    dispatcher_ = new btCollisionDispatcher(collisionConfiguration_);
    dispatcher_->setNearCallback(nearCallbackUntilStop);
    solver_ = new btSequentialImpulseConstraintSolver();
    world_ = new VxDiscreteDynamicsWorld(dispatcher_, broadphase_, solver_, collisionConfiguration_);

    if (model_) {
        // Numbers Bullet cannot use are mended here, each with one line.
        const engine::Vec3 gravity = VxPhysicsGuard3D::fromData(model_->gravity(), engine::Vec3(0.0f, -9.8f, 0.0f),
                                                                VxPhysicsGuard3D::kAcceleration, *model_, "Gravity");
        world_->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
        float timeWarp = model_->timeWarp();
        if (!VxPhysicsGuard3D::usableTimeWarp(timeWarp)) {
            VxPhysicsGuard3D::logMended(*model_, "Time Warp");
            timeWarp = 1.0f;
        }
        std::int32_t subSteps = model_->subSteps();
        // Zero passes as it is. A value outside the range becomes 1 and not the nearest end of the
        // range.
        if (subSteps < 0 || subSteps > VxPhysicsGuard3D::kMaxSubSteps) {
            VxPhysicsGuard3D::logMended(*model_, "Sub Steps");
            subSteps = 1;
        }
        world_->timeWarp = timeWarp;
        world_->subSteps = static_cast<float>(subSteps);
        world_->timeStep = timeWarp;
    }

    ghostPairCallback_ = new btGhostPairCallback();
    // Bullet keeps the list of objects that overlap a ghost object through this callback, and
    // without it those lists stay empty. The pair cache does not own the callback, so the scene
    // deletes it.
    world_->getPairCache()->setInternalGhostPairCallback(ghostPairCallback_);
    auto* filter = new VxOverlapFilterCallback();
    filter->setPairCache(world_->getPairCache());
    overlapFilter_ = filter;
    world_->getPairCache()->setOverlapFilterCallback(overlapFilter_);
}

// Builds the sun, camera and ground found anywhere in the model's tree, then its direct children
// in order. The walk meets those three again later: buildEntity then returns the sun there is,
// moves the camera under the parent where its model stands, and makes no second ground.
void VxScreenScene3D::createEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent, std::int32_t sectorId)
{
    if (!model) {
        return;
    }
    createSingleEntities(model, parent, sectorId);
    // A copy: building may change the model's children.
    const VxModelList children = model->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        if (std::shared_ptr<VxModelEntity> entity = modelKindCast<VxModelEntity>(child)) {
            buildEntity(entity, parent, sectorId, true);
        }
    }
}

// Builds the entities of a level section, spread over several frames when the scene is running.
// The sun, camera and ground are tried at once, while the children keep their order: once one of
// them waits, those after it go to the queue too. The lay number marks what was built together, so
// that two layings of the same section stay apart.
void VxScreenScene3D::layLevelEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent,
                                       std::int32_t sectorId)
{
    if (!model) {
        return;
    }
    // Never 0, which stands for none.
    const std::uint32_t lay = ++lastLay_ != 0 ? lastLay_ : ++lastLay_;
    // The laying is kept just for a section that holds linkers, which it links when their ends
    // have joined. Otherwise the object ends with this call.
    auto made = std::make_unique<VxSectionLaying>(*model, sectorId, toldLinkers_);
    VxSectionLaying* laying =
        made->holdsLinkers() ? layings_.emplace(lay, std::move(made)).first->second.get() : nullptr;
    if (!running_) {
        // Laid while the scene is set up: built at once, joined in the
        // first frame.
        buildingLay_ = lay;
        // joinLinker reads this number, so that the scene's own linkers also find ends in the
        // section laid during set-up. layingNode_ tells linkers built below where the section
        // stands.
        setUpLay_ = lay;
        layingNode_ = parent;
        createEntities(model, parent, sectorId);
        layingNode_ = nullptr;
        buildingLay_ = 0;
        return;
    }
    createSingleEntities(model, parent != nullptr ? parent : this, sectorId);
    // The scene itself is never held (it would hold itself).
    if (parent == this) {
        // From here on null stands for the scene, and buildEntity turns it back into this.
        parent = nullptr;
    }
    const VxModelList children = model->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        std::shared_ptr<VxModelEntity> entity = modelKindCast<VxModelEntity>(child);
        if (!entity) {
            continue;
        }
        // The queue has to be empty as well, or this child would overtake those that wait.
        // Descendants count towards the quota too, so one child can use several places.
        if (waitingEntities_.empty() && madeThisFrame_ < kMaxEntitiesPerFrame) {
            buildLevelEntity(entity, parent, sectorId, lay);
            continue;
        }
        if (waitingEntities_.size() < kMaxEntities) {
            // The section node may be dropped before the entity's turn comes. The reference keeps
            // the pointer valid until buildWaitingEntities or dropWaitingEntities gives it back.
            if (parent != nullptr) {
                parent->retain();
            }
            waitingEntities_.push_back({entity, parent, sectorId, lay});
            // Matched by takeWaiting when the entity leaves the queue.
            if (laying != nullptr) {
                laying->addWaiting();
            }
            continue;
        }
        // A result of 0 means that no line is due yet; otherwise it is the number of refusals the
        // line reports.
        if (const std::size_t refused = refusedWaiting_.count()) {
            log("[VxScreenScene3D] entity of %s %u \"%s\" refused: %zu entities of level sections wait for a frame, "
                "the most that wait (%zu refused since the last line)",
                entity->className().c_str(), entity->id(), entity->name().c_str(), kMaxEntities, refused);
        }
    }
}

// The three members act as hidden arguments for the whole recursion of buildEntity.
// buildingLevelEntity_ lifts the frame quota, so that an entity once begun is finished with its
// children; buildingLay_ marks the records, and layingNode_ places the linkers. They are cleared
// afterwards, or entities a script makes later would be taken for parts of the section.
void VxScreenScene3D::buildLevelEntity(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent,
                                       std::int32_t sectorId, std::uint32_t lay)
{
    buildingLevelEntity_ = true;
    buildingLay_ = lay;
    layingNode_ = parent;
    buildEntity(model, parent, sectorId, true);
    layingNode_ = nullptr;
    buildingLay_ = 0;
    buildingLevelEntity_ = false;
}

// Gives null for lay 0, for a section without linkers and for a laying that has been settled or
// dropped.
VxSectionLaying* VxScreenScene3D::layingOf(std::uint32_t lay) const
{
    const auto found = lay != 0 ? layings_.find(lay) : layings_.end();
    return found != layings_.end() ? found->second.get() : nullptr;
}

// Starts waiting entities while the frame has room. The last one started may go past the quota
// with its children. update calls this before joinPendingEntities, so what is built here joins in
// the same frame.
void VxScreenScene3D::buildWaitingEntities()
{
    while (!waitingEntities_.empty() && madeThisFrame_ < kMaxEntitiesPerFrame && !engine::Application::endRequested()) {
        // Taken off the queue before it is built, so the queue is in order if building adds to it.
        const VxWaitingEntity next = std::move(waitingEntities_.front());
        waitingEntities_.pop_front();
        if (VxSectionLaying* laying = layingOf(next.lay)) {
            laying->takeWaiting();
        }
        // A section dropped before its entities were built takes them along.
        if (next.parent == nullptr || isDescendantOrSelf(next.parent, this)) {
            buildLevelEntity(next.model, next.parent, next.sectorId, next.lay);
        }
        if (next.parent != nullptr) {
            next.parent->release();
        }
    }
}

// Gives back the section nodes the queue holds without building their entities, and forgets the
// layings with them.
void VxScreenScene3D::dropWaitingEntities()
{
    std::deque<VxWaitingEntity> waiting;
    waiting.swap(waitingEntities_);
    for (const VxWaitingEntity& record : waiting) {
        if (record.parent != nullptr) {
            record.parent->release();
        }
    }
    layings_.clear();
}

// Each search covers the whole tree, the given model included. A camera two levels down is
// therefore built before its parents and first hangs under the node given here.
void VxScreenScene3D::createSingleEntities(const std::shared_ptr<VxModel>& model, engine::Node* parent,
                                           std::int32_t sectorId)
{
    if (std::shared_ptr<VxModelLightSun> sun = findSunModel(model)) {
        buildEntity(sun, parent, sectorId, true);
    }
    if (std::shared_ptr<VxModelCamera> camera = findCameraModel(model)) {
        buildEntity(camera, parent, sectorId, true);
    }
    if (std::shared_ptr<VxModelEntityGround> ground = findGroundModel(model)) {
        buildEntity(ground, parent, sectorId, true);
    }
}

// The scene has one main camera. A first call builds it, leaves it in camera_ and answers null; a
// later call moves the existing camera under the new parent, returns it and does not read the
// model.
VxEntityCc* VxScreenScene3D::buildCamera(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent)
{
    if (camera_ != nullptr) {
        if (isDescendantOrSelf(parent, camera_)) {
            log("[VxScreenScene3D] the camera cannot move under a node of its own");
            return camera_;
        }
        // Held between the two parents, as removeFromParent may give up the last reference.
        camera_->retain();
        camera_->removeFromParent();
        parent->addChild(camera_);
        camera_->release();
        return camera_;
    }
    VxEntityCc* built = ::createEntity(model, this);
    auto* camera = dynamic_cast<VxEntityCameraCc*>(built);
    // A result of another class still carries the creator's reference, which has to be given back.
    if (camera == nullptr) {
        if (built != nullptr) {
            built->release();
        }
        return nullptr;
    }
    camera->autorelease();
    // The camera joins at once and gets no pending record, since init hangs a sprite on it before
    // the first update.
    setMainCamera(camera);
    parent->addChild(camera);
    listEntity(camera);
    // Children hang on the engine camera where there is one. They are not built through
    // buildChildren, whose search starts at the model itself and would ask for this camera to be
    // moved under its own node.
    engine::Node* childParent = entityCamera(camera);
    const VxModelList children = model->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        if (std::shared_ptr<VxModelEntity> entity = modelKindCast<VxModelEntity>(child)) {
            buildEntity(entity, childParent != nullptr ? childParent : camera, 0, true);
        }
    }
    return nullptr;
}

// Builds one entity by the exact type of its model, then its children; a type not handled here
// gives null. With retain, the pending record keeps the creator's reference and the entity enters
// the tree when it joins. Without it, the entity goes under its parent now, and a destroy listener
// looks after the record. Cameras, suns, linkers and level paths have branches of their own, which
// do not read the flag.
VxEntityCc* VxScreenScene3D::buildEntity(const std::shared_ptr<VxModelEntity>& model, engine::Node* parent,
                                         std::int32_t sectorId, bool retain)
{
    if (!model) {
        return nullptr;
    }
    if (parent == nullptr) {
        parent = this;
    }
    const std::uint32_t kind = model->typeHash();
    if (kind == VxModelCamera::staticTypeHash()) {
        return buildCamera(model, parent);
    }
    // Tested before admitEntity, so that meeting the sun's model again uses no place of the
    // frame's quota.
    if (kind == VxModelLightSun::staticTypeHash() && sun_ != nullptr) {
        return sun_;
    }
    if (!admitEntity(*model)) {
        return nullptr;
    }
    if (kind == VxModelLightSun::staticTypeHash()) {
        auto* sun = dynamic_cast<VxEntityLightSunCc*>(::createEntity(model, this));
        if (sun == nullptr) {
            return nullptr;
        }
        sun->autorelease();
        sun_ = sun;
        // A removed or retired sun takes its shadows with it: the shadow pass
        // draws through the sun's own shadow camera.
        sun_->addDestroyListener(&sun_, [this](VxEntityCc*) { forgetSun(); });
        addShadowPass();
        parent->addChild(sun);
        listEntity(sun);
        buildChildren(model, sun, sectorId);
        return sun;
    }
    if (kind == VxModelEntityLinker::staticTypeHash()) {
        VxEntityCc* linker = ::createEntity(model, this);
        if (linker == nullptr) {
            return nullptr;
        }
        // A level section's linker holds where the section is laid, as its
        // entities stand there.
        auto* laid = dynamic_cast<VxEntityLinkerCc*>(linker);
        if (laid != nullptr && layingNode_ != nullptr && layingNode_ != this) {
            laid->applyLaying(layingNode_->getNodeToWorldTransform());
        }
        // A linker of a level section goes with it; one made by a script
        // stays.
        if (buildingLay_ != 0) {
            linker->setSectorId(sectorId);
        }
        // The creator's reference becomes the record's.
        pendingEntities_.push_back({parent, linker, false, buildingLay_});
        // A linker is listed here while it is still pending, and joinRecords leaves it out of its
        // own listing.
        listEntity(linker);
        buildChildren(model, linker, sectorId);
        return linker;
    }
    if (kind == VxModelLevelPath::staticTypeHash()) {
        VxEntityCc* path = ::createEntity(model, this);
        if (path == nullptr) {
            return nullptr;
        }
        path->setSectorId(sectorId);
        // The sign is turned round: a global z of 2 becomes the order -2, below the -1 of a global
        // z of 1.
        path->setGlobalZOrder(-model->globalZ());
        pendingEntities_.push_back({parent, path, false, buildingLay_});
        buildChildren(model, path, sectorId);
        return path;
    }
    VxEntityCc* entity = nullptr;
    if (kind == VxModelEntityAsset::staticTypeHash()) {
        entity = ::createEntity(model, this);
        const std::shared_ptr<VxModelEntityAsset> asset = std::static_pointer_cast<VxModelEntityAsset>(model);
        // An actor takes sector 0, and so do its children below, so they do not carry the number
        // of the section they came with and are not retired by it. advanceScenePath follows the
        // first entity of characters_.
        if (entity != nullptr && modelCast<VxModelAssetActor>(asset->asset())) {
            characters_.push_back(entity);
            sectorId = 0;
        }
    } else if (kind == VxModelEntityLabel::staticTypeHash() || kind == VxModelEntityPointLight::staticTypeHash() ||
               kind == VxModelEntitySpotLight::staticTypeHash()) {
        entity = ::createEntity(model, this);
    } else if (kind == VxModelEntityGround::staticTypeHash()) {
        if (ground_ == nullptr) {
            entity = ::createEntity(model, this);
            ground_ = entity;
            if (ground_ != nullptr) {
                // A removed or retired ground is forgotten.
                ground_->addDestroyListener(&ground_, [this](VxEntityCc*) { ground_ = nullptr; });
                // The ground may be built after shadows were switched, so its shader gets the
                // present state now.
                applyGroundShadows();
            }
        }
    }
    if (entity == nullptr) {
        return nullptr;
    }
    // An entity of the path's model sits on the path in a holder node; one
    // made at run time (not retained) goes under the path entity itself.
    auto* levelPath = dynamic_cast<VxEntityLevelPathCc*>(parent);
    if (levelPath != nullptr && retain) {
        parent = holderOnPath(levelPath, model->id());
    }
    // Recorded before the children are built, so a retained parent stands ahead of them in the
    // list and joins and is set up first.
    listPending(entity, parent, sectorId, retain);
    buildChildren(model, entity, sectorId);
    return entity;
}

// The limit on the whole scene holds at all times. The frame's quota holds once the scene runs,
// except inside buildLevelEntity.
bool VxScreenScene3D::mayBuildEntity() const
{
    return !engine::Application::endRequested() && heldEntities() < kMaxEntities &&
           (!running_ || buildingLevelEntity_ || madeThisFrame_ < kMaxEntitiesPerFrame);
}

// Answers as mayBuildEntity does, but also counts the entity towards the frame and logs refusals.
// The place is used before the entity is built, even if the factory then gives null. With count
// false nothing is counted.
bool VxScreenScene3D::admitEntity(const VxModel& model, bool count)
{
    if (engine::Application::endRequested()) {
        return false;
    }
    const bool full = heldEntities() >= kMaxEntities;
    if (mayBuildEntity()) {
        madeThisFrame_ += count ? 1 : 0;
        return true;
    }
    if (const std::size_t refused = refusedEntities_.count()) {
        if (full) {
            log("[VxScreenScene3D] entity of %s %u \"%s\" refused: the scene holds %zu entities, the most it keeps "
                "(%zu refused since the last line)",
                model.className().c_str(), model.id(), model.name().c_str(), kMaxEntities, refused);
        } else {
            log("[VxScreenScene3D] entity of %s %u \"%s\" refused: %zu entities made in this frame, the most a frame "
                "makes (%zu refused since the last line)",
                model.className().c_str(), model.id(), model.name().c_str(), kMaxEntitiesPerFrame, refused);
        }
    }
    return false;
}

// A pending linker is both recorded and listed, and so counts twice until it joins.
std::size_t VxScreenScene3D::heldEntities() const
{
    return entities_.size() + pendingEntities_.size() + subSceneEntities_.size();
}

// Tells whether count more entities fit, and if not, which limit stands in the way. The scene's
// limit is tested first, as waiting for the next frame does not help against it.
VxScreenScene3D::SubSceneRoom VxScreenScene3D::roomForSubScene(std::size_t count) const
{
    if (engine::Application::endRequested()) {
        return SubSceneRoom::kStopping;
    }
    // The held number is cut to the limit before the subtraction, because unsigned values would
    // wrap. With a limit of 100 and 103 held the room is 0 and not a huge number.
    if (count > kMaxEntities - std::min(heldEntities(), kMaxEntities)) {
        return SubSceneRoom::kSceneFull;
    }
    if (running_ && count > kMaxEntitiesPerFrame - std::min(madeThisFrame_, kMaxEntitiesPerFrame)) {
        return SubSceneRoom::kFrameFull;
    }
    return SubSceneRoom::kFits;
}

// Counts an entity once, since insert refuses one that is already known. Its end gives back the
// place in the scene, but not the one in the frame.
void VxScreenScene3D::countSubSceneEntity(VxEntityCc* entity)
{
    if (entity == nullptr || !subSceneEntities_.insert(entity).second) {
        return;
    }
    ++madeThisFrame_;
    entity->addDestroyListener(&subSceneEntities_, [this](VxEntityCc* gone) { subSceneEntities_.erase(gone); });
}

// The holder carries the place on the path, so the entity below keeps its own local placement. A
// child for which the path's model has no position is put at 0. The tag tells updateEntities not
// to retire an entity under the holder by itself.
engine::Node* VxScreenScene3D::holderOnPath(VxEntityLevelPathCc* levelPath, std::uint32_t childId)
{
    engine::Node* holder = engine::Node::create();
    holder->setTag(kHolderNodeTag);
    float position = 0.0f;
    if (auto pathModel = std::dynamic_pointer_cast<VxModelLevelPath>(levelPath->model())) {
        if (!pathModel->childPosition(childId, position)) {
            position = 0.0f;
        }
    }
    levelPath->placeOnPath(holder, position);
    levelPath->addChild(holder);
    return holder;
}

void VxScreenScene3D::listPending(VxEntityCc* entity, engine::Node* parent, std::int32_t sectorId, bool retain)
{
    entity->setSectorId(sectorId);
    if (const std::shared_ptr<VxModelEntity> model = entity->model()) {
        entity->setGlobalZOrder(-model->globalZ());
    }
    if (retain) {
        // The creator's reference becomes the record's.
        pendingEntities_.push_back({parent, entity, false, buildingLay_});
        return;
    }
    entity->autorelease();
    parent->addChild(entity);
    // The entity may be destroyed before its record is used, and the listener then takes the
    // record out so that no dead pointer stays in the list.
    entity->addDestroyListener(this, [this](VxEntityCc* dying) { removePendingRecord(dying); });
    pendingEntities_.push_back({parent, entity, true, buildingLay_});
}

// entities_ keeps the order and listedEntities_ remembers the place in it, so removeEntity can
// erase without a search. The stored place has to stay valid while other entities come and go.
// Listing an entity twice changes nothing.
void VxScreenScene3D::listEntity(VxEntityCc* entity)
{
    if (listedEntities_.count(entity) == 0) {
        listedEntities_.emplace(entity, entities_.insert(entities_.end(), entity));
        entity->setListingOrder(++listedCount_);
    }
}

void VxScreenScene3D::buildChildren(const std::shared_ptr<VxModel>& model, VxEntityCc* entity, std::int32_t sectorId)
{
    createEntities(model, entity, sectorId);
}

// Runs from the destroy listener, so the entity is compared by address and not used.
void VxScreenScene3D::removePendingRecord(VxEntityCc* entity)
{
    auto found = std::find_if(pendingEntities_.begin(), pendingEntities_.end(),
                              [entity](const VxPendingEntity& record) { return record.entity == entity; });
    if (found != pendingEntities_.end()) {
        pendingEntities_.erase(found);
    }
}

// Takes a whole subtree out of the scene's lists, children first. Only the top node leaves its
// parent; those below stay attached to it and go when it does.
void VxScreenScene3D::removeEntity(engine::Node* node, bool removeFromParent)
{
    if (node == nullptr) {
        return;
    }
    auto character = std::find(characters_.begin(), characters_.end(), node);
    if (character != characters_.end()) {
        characters_.erase(character);
    }
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) {
        removeEntity(child, false);
    }
    if (auto* entity = dynamic_cast<VxEntityCc*>(node)) {
        const auto listed = listedEntities_.find(entity);
        if (listed != listedEntities_.end()) {
            entities_.erase(listed->second);
            listedEntities_.erase(listed);
        }
    }
    // A removed main camera leaves the scene without one.
    if (node == camera_) {
        setMainCamera(nullptr);
    }
    // So does a removed sun, with its shadows.
    if (sun_ != nullptr && node == sun_) {
        // Without this the later end of the removed sun would call forgetSun again, even if
        // another sun had been built by then.
        sun_->removeDestroyListeners(&sun_);
        forgetSun();
    }
    if (removeFromParent) {
        node->removeFromParent();
    }
}

// Sector 0 belongs to no level section. Otherwise the entity takes the section the path is in now
// and is retired along with it.
std::int32_t VxScreenScene3D::runtimeSector(bool global) const
{
    if (global) {
        return 0;
    }
    return scenePath_ != nullptr ? scenePath_->currentSectorId() : 0;
}

// Unit actors are searched before actors, so where both have the name the unit actor is taken. The
// first match ends the search, even when building it is refused.
VxEntityCc* VxScreenScene3D::createEntity(const std::string& assetName, engine::Node* parent, bool global)
{
    const VxModelController* store = VxModelController::getInstance();
    for (std::uint32_t kind : {VxModelAssetUnitActor::staticTypeHash(), VxModelAssetActor::staticTypeHash()}) {
        for (const std::shared_ptr<VxModel>& model : store->getModelsOfType(kind)) {
            if (model && model->name() == assetName) {
                return createEntityFromModel(model, parent, global);
            }
        }
    }
    return nullptr;
}

// Wraps the asset in a fresh entity model. The entity hangs under the parent at once, or under the
// scene when that is null, but its set-up waits for the next join.
VxEntityCc* VxScreenScene3D::createEntityFromModel(const std::shared_ptr<VxModel>& asset, engine::Node* parent,
                                                   bool global)
{
    if (!asset) {
        return nullptr;
    }
    std::shared_ptr<VxModelEntityAsset> model = modelCast<VxModelEntityAsset>(createVxModelEntityAsset());
    if (!model) {
        return nullptr;
    }
    model->setAsset(asset);
    return buildEntity(model, parent, runtimeSector(global), false);
}

VxEntityCc* VxScreenScene3D::createLinker()
{
    std::shared_ptr<VxModelEntity> model = modelCast<VxModelEntityLinker>(createVxModelEntityLinker());
    return model ? buildEntity(model, this, runtimeSector(false), true) : nullptr;
}

// Copies an asset entity to the place where the original stands; entities of other kinds give
// null. The copy gets sector 0, so it does not retire with the original's section.
VxEntityCc* VxScreenScene3D::clone(VxEntityCc* entity, engine::Node* parent)
{
    const std::shared_ptr<VxModelEntity> source = entity != nullptr ? entity->model() : nullptr;
    if (!modelCast<VxModelEntityAsset>(source)) {
        return nullptr;
    }
    if (!mayBuildEntity()) {
        // Refused (with its line) before the model is copied.
        admitEntity(*source);
        return nullptr;
    }
    std::shared_ptr<VxModelEntity> copy = cloneEntityAssetModel(source);
    VxEntityCc* built = copy ? buildEntity(copy, parent, 0, true) : nullptr;
    if (built == nullptr) {
        return nullptr;
    }
    engine::Mat4 placement = entity->getNodeToWorldTransform();
    if (parent != nullptr) {
        // Turns the world placement into one relative to the new parent. With an unturned,
        // unscaled parent at x = 10 and the original at x = 15, the copy gets x = 5.
        placement = parent->getNodeToWorldTransform().getInversed() * placement;
    }
    engine::Vec3 position;
    engine::Quaternion rotation;
    engine::Vec3 scale;
    // Shear is dropped here, so under a turned parent with uneven scale the copy can differ in
    // shape from the original.
    decomposeTransform(placement, &position, &rotation, &scale);
    built->setPosition3D(position);
    built->setRotationQuat(rotation);
    built->setScaleX(scale.x);
    built->setScaleY(scale.y);
    built->setScaleZ(scale.z);
    built->setLocalZOrder(entity->getLocalZOrder());
    return built;
}

// An asset entity is matched by the name of its asset and another entity by its own model's name.
// An asset entity without an asset does not match, whatever its own name is. Linkers can be found
// while still pending, as they are listed when built; other pending entities are not.
std::vector<VxEntityCc*> VxScreenScene3D::findEntities(const std::string& name) const
{
    std::vector<VxEntityCc*> found;
    for (VxEntityCc* entity : entities_) {
        const std::shared_ptr<VxModelEntity> model = entity->model();
        if (!model) {
            continue;
        }
        if (const std::shared_ptr<VxModelEntityAsset> assetEntity = modelCast<VxModelEntityAsset>(model)) {
            const std::shared_ptr<VxModelAsset> asset = assetEntity->asset();
            if (asset && asset->name() == name) {
                found.push_back(entity);
            }
        } else if (model->name() == name) {
            found.push_back(entity);
        }
    }
    return found;
}

// Tests the listed asset entities against the stretch between the two points. The hits come in
// listing order and are not sorted by distance.
std::vector<VxScreenScene3D::RayHit> VxScreenScene3D::rayTest(const engine::Vec3& from, const engine::Vec3& to) const
{
    std::vector<RayHit> hits;
    const engine::Vec3 span = to - from;
    // A NaN length fails the first test below just as zero does; an infinite one needs the second.
    const float length = span.length();
    // No direction to follow.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return hits;
    }
    const engine::Ray ray(from, span);
    for (VxEntityCc* entity : entities_) {
        // Distances along the ray are compared with the length of the span, which relies on the
        // ray's direction being a unit vector. From the origin to (0, 0, 10), a hit at distance 4
        // gives the point (0, 0, 4).
        float distance = 0.0f;
        if (modelCast<VxModelEntityAsset>(entity->model()) && entity->intersectsRay(ray, &distance) &&
            distance <= length) {
            hits.push_back({entity, from + ray._direction * distance});
        }
    }
    return hits;
}

// Opens the model at the other end of the first output attribute named UI that has a connection.
// Later attributes are not tried, even when that connection leads to no model.
void VxScreenScene3D::openUiScreen()
{
    if (!model_) {
        return;
    }
    for (VxBaseAttribute* attribute : model_->attributes()) {
        if (attribute == nullptr || attribute->connectionType() != kConnectionOutput || attribute->name() != "UI" ||
            attribute->connections().empty()) {
            continue;
        }
        VxBaseAttribute* target = attribute->connections().front();
        VxModel* owner = target != nullptr ? target->model() : nullptr;
        if (owner != nullptr) {
            if (std::shared_ptr<VxModel> screen = owner->sharedFromThis()) {
                VxNavigationController::getInstance()->open(screen);
            }
        }
        return;
    }
}

void VxScreenScene3D::attachCameraDummySprite()
{
    engine::Camera* camera = mainCamera();
    if (camera == nullptr) {
        return;
    }
    engine::Texture2D* texture = dummyTexture();
    engine::Sprite* sprite = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    // Two units in front of the camera, which looks along its negative z axis. An opacity of 0
    // keeps the sprite from being seen.
    sprite->setPosition3D(engine::Vec3(0.0f, 0.0f, -2.0f));
    sprite->setOpacity(0);
    sprite->setCameraMask(kEntityCameraMask);
    camera->addChild(sprite);
}

// The UI screen becomes a sibling of the scene and not a child, so pauseNodes, which walks the
// scene's own children, does not reach it. The previous screen leaves first, together with its
// camera, so that the tag stands for one screen.
void VxScreenScene3D::attachUiScreen(VxPScreenUi* screen)
{
    engine::Node* parent = getParent();
    if (parent == nullptr || screen == nullptr) {
        return;
    }
    if (auto* previous = dynamic_cast<VxPScreenUi*>(parent->getChildByTag(kUiScreenTag))) {
        if (engine::Node* camera = previous->uiCameraEntity()) {
            camera->removeFromParent();
        }
        previous->removeFromParent();
    }
    screen->setGlobalZOrder(1.0f);
    if (engine::Node* camera = screen->uiCameraEntity()) {
        parent->addChild(camera);
    }
    parent->addChild(screen, screen->getLocalZOrder(), kUiScreenTag);

    // The set remembers the models of screens attached while the scene was running. When one of
    // them comes back during a pause the scene goes on; a screen first shown during the pause
    // leaves it paused.
    const VxModel* model = screen->model().get();
    if (!paused_) {
        runningUiScreens_.insert(model);
    } else if (runningUiScreens_.count(model) != 0) {
        setPaused(false);
    }
}

void VxScreenScene3D::setPaused(bool paused)
{
    // A repeated call does nothing, so pauses and resumes of the sounds and nodes stay paired.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        VxSound::pauseSounds(kSceneSoundKind);
        pauseNodes();
    } else {
        VxSound::resumeSounds(kSceneSoundKind);
        resumeNodes();
    }
}

// Walks the tree below the scene with a stack of its own. The scene itself is not paused: its
// update still runs, so a restart can be asked for during a pause.
void VxScreenScene3D::pauseNodes()
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::vector<engine::Node*> open(getChildren().begin(), getChildren().end());
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
        // A node paused already (a disabled sub-scene) stays so after the pause.
        if (!scheduler->isTargetPaused(node)) {
            // Held until resumeNodes or the destructor, since the node may leave the tree during
            // the pause.
            node->retain();
            node->pause();
            pausedNodes_.push_back(node);
        }
    }
}

void VxScreenScene3D::resumeNodes()
{
    std::vector<engine::Node*> paused;
    // Swapped out first, so a pause that comes while nodes resume fills a list of its own.
    paused.swap(pausedNodes_);
    for (engine::Node* node : paused) {
        node->resume();
        node->release();
    }
}

// Activates the first button with the given name on the open UI screen, looking through the
// kNoAction buttons before the kBackButton ones. Without a match nothing happens.
void VxScreenScene3D::pushNavigation(const std::string& name)
{
    VxPScreenUi* screen = VxNavigationController::getInstance()->uiScreen();
    if (screen == nullptr) {
        return;
    }
    for (const char* action : {"kNoAction", "kBackButton"}) {
        for (engine::MenuItem* item : screen->findButtonsByAction(action)) {
            auto* button = dynamic_cast<VxPObjectButton*>(item);
            if (button != nullptr && button->model() && button->model()->name() == name) {
                button->activate();
                return;
            }
        }
    }
}

void VxScreenScene3D::setShadowsEnabled(bool enabled)
{
    const bool cleared = shadowsEnabled_ && !enabled;
    shadowsEnabled_ = enabled;
    for (VxEntityCc* entity : entities_) {
        if (auto* asset = dynamic_cast<VxEntityAssetCc*>(entity)) {
            asset->setShadowsEnabled(enabled);
        }
    }
    // runRenderPasses leaves the shadow pass out from now on, so the map has to be emptied here or
    // the last shadows would stay in it.
    if (cleared && shadowPass_ != nullptr) {
        shadowPass_->clearDepthMap();
    }
    applyGroundShadows();
}

void VxScreenScene3D::applyGroundShadows()
{
    // With shadows off the map is cleared and shows nothing in shadow: the
    // ground's fragments need not read it.
    VxEntityGroundCc* groundEntity = ground();
    engine::GLProgramState* state = groundEntity != nullptr ? groundEntity->programState() : nullptr;
    if (state != nullptr) {
        // The value is 0 just when shadows are off and groundShadowsFollowScene is set; the other
        // three cases give 1.
        state->setUniformInt("receiveShadows",
                             shadowsEnabled_ || !VxRenderOptions::current().groundShadowsFollowScene ? 1 : 0);
    }
}

void VxScreenScene3D::setBackgroundColor(const engine::Color4F& color)
{
    backgroundColor_ = color;
    engine::Director::getInstance()->getRenderer()->setClearColor(backgroundColor_);
}

// Follows the ray through the screen point to the ground plane, which is y = 0 when there is no
// path, and turns node units into model units. At 50 node units to a model unit, a hit at x = 100
// gives 2. Without a camera the answer is the origin.
engine::Vec3 VxScreenScene3D::screenToWorld(const engine::Vec2& point) const
{
    if (camera_ == nullptr) {
        return engine::Vec3(0.0f, 0.0f, 0.0f);
    }
    const engine::Plane ground =
        scenePath_ != nullptr ? scenePath_->groundPlane() : engine::Plane(engine::Vec3(0.0f, 1.0f, 0.0f), 0.0f);
    return camera_->screenRay(point, true).intersects(ground) * (1.0f / VxEntityCc::kNodeUnitsPerModelUnit);
}

engine::Vec2 VxScreenScene3D::worldToScreen(const engine::Vec3& point) const
{
    return camera_ != nullptr ? camera_->worldToScreen(point, true) : engine::Vec2(0.0f, 0.0f);
}

engine::Vec3 VxScreenScene3D::eyePosition() const
{
    // The view matrix takes the world into the camera's space, so the translation of its inverse
    // is the eye's place in the world.
    return camera_ != nullptr ? camera_->viewMatrix().getInversed().getTranslation() : engine::Vec3(0.0f, 0.0f, 0.0f);
}

engine::Mat4 VxScreenScene3D::shadowMatrix() const
{
    // A scene without a sun casts no shadow.
    return sun_ != nullptr ? sun_->shadowMatrix() : engine::Mat4::IDENTITY;
}

// Fog uses the background colour, so distant things fade into what the screen is cleared with.
void VxScreenScene3D::applyFogColor(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const
{
    const engine::Color4F& c = backgroundColor_;
    program->setUniformLocationWith4f(uniform->location, c.r, c.g, c.b, c.a);
}

void VxScreenScene3D::applyEyePosition(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const
{
    const engine::Vec3 eye = eyePosition();
    program->setUniformLocationWith3f(uniform->location, eye.x, eye.y, eye.z);
}

void VxScreenScene3D::applyShadowMatrix(engine::GLProgram* program, const engine::GLProgram::Uniform* uniform) const
{
    const engine::Mat4 matrix = shadowMatrix();
    program->setUniformLocationWithMatrix4fv(uniform->location, matrix.m, 1);
}

void VxScreenScene3D::gameOver(bool over)
{
    log("GAME OVER from World3d");
    gameOver_ = over;
    VxServices::getInstance()->submitScore();
}

// Runs one frame by kFixedStep, whatever time has really passed. Waiting models are built before
// records join, so they can join at once. Entities and the path move before the physics step,
// contacts are handed out after it, and the shadow camera is fitted last, when the camera has
// taken its place for the frame.
void VxScreenScene3D::update(float)
{
    // Done once, in an update and not in init, because it needs the parent scene. It hides the
    // cameras that carry the default flag.
    if (refreshCameras_) {
        refreshCameras_ = false;
        if (auto* top = dynamic_cast<engine::Scene*>(getParent())) {
            for (engine::Camera* camera : top->getCameras()) {
                if (camera->getCameraFlag() == engine::CameraFlag::DEFAULT) {
                    camera->setVisible(false);
                }
            }
        }
    }
    // Tested before the pause, so that a paused scene can be restarted too.
    if (restartRequested_) {
        restartRequested_ = false;
        // The controller replaces this scene and releases it a frame later.
        VxNavigationController::getInstance()->open(model_);
        return;
    }
    // The player ends after this frame: nothing more is stepped or built.
    if (paused_ || engine::Application::endRequested()) {
        return;
    }
    // From the first pass through here the quota per frame applies. The count starts again just
    // before building, so entities made between two updates belong to the earlier frame.
    running_ = true;
    madeThisFrame_ = 0;
    buildWaitingEntities();
    joinPendingEntities();
    VxCompound::update(kFixedStep);
    updateEntities();
    advanceScenePath();
    if (world_ != nullptr) {
        world_->step(kFixedStep);
        dispatchContacts(*world_);
    }
    fitShadowCamera();
}

// When the path follows the character, its position is taken from the first one in the list,
// provided its asset is an actor. The path's own update comes after that and works from the new
// position.
void VxScreenScene3D::advanceScenePath()
{
    if (scenePath_ == nullptr) {
        return;
    }
    if (!characters_.empty() && scenePath_->autoPositionUpdate()) {
        VxEntityCc* first = characters_.front();
        auto model = std::dynamic_pointer_cast<VxModelEntityAsset>(first->model());
        if (model && modelCast<VxModelAssetActor>(model->asset())) {
            scenePath_->setPathPosition(scenePath_->positionOnPath(first, true));
        }
    }
    scenePath_->update(kFixedStep);
}

void VxScreenScene3D::addLevel(const std::string& name, bool schedule)
{
    if (scenePath_ != nullptr) {
        scenePath_->addLevel(name, schedule);
    }
}

// Needs the sun, whose shadow camera the pass draws through. If the depth target could not be made
// the pass is dropped and the scene goes without shadows.
void VxScreenScene3D::addShadowPass()
{
    if (shadowPass_ != nullptr || sun_ == nullptr || (model_ && model_->essentialMode() && model_->mode2D())) {
        return;
    }
    auto pass = std::make_unique<VxShadowmapPass>(sun_->shadowCamera(), kShadowMapSize, kShadowMapSize, this);
    if (pass->depthTarget() == nullptr) {
        return;
    }
    // The pointer is taken before the move, which empties pass. The front of the list puts the
    // shadow map ahead of the forward pass in each sweep.
    shadowPass_ = pass.get();
    renderPasses_.insert(renderPasses_.begin(), std::move(pass));
}

void VxScreenScene3D::setMainCamera(VxEntityCameraCc* camera)
{
    // The old camera's listener has to come off, or the end of a camera replaced earlier would
    // clear the new one.
    if (camera_ != nullptr) {
        camera_->removeDestroyListeners(&camera_);
    }
    camera_ = camera;
    if (camera_ != nullptr) {
        // A main camera retired with its section leaves the scene without one.
        camera_->addDestroyListener(&camera_, [this](VxEntityCc*) { camera_ = nullptr; });
    }
}

void VxScreenScene3D::forgetSun()
{
    sun_ = nullptr;
    // The pass stays (the materials sample its depth map) but no longer
    // draws through the gone sun's camera, and what it showed is cleared.
    if (shadowPass_ != nullptr) {
        shadowPass_->forgetLightCamera();
        shadowPass_->clearDepthMap();
    }
}

// A pass added here runs after those already in the list, and an empty pointer is ignored.
void VxScreenScene3D::addRenderPass(std::unique_ptr<VxBaseRenderPass> pass)
{
    if (pass) {
        renderPasses_.push_back(std::move(pass));
    }
}

void VxScreenScene3D::fitShadowCamera()
{
    if (sun_ == nullptr || camera_ == nullptr || !shadowsEnabled_) {
        return;
    }
    sun_->fitShadowCamera(camera_);
}

void VxScreenScene3D::joinPendingEntities()
{
    std::vector<VxPendingEntity> records;
    // Entities built by the set-up of a joining one go into the emptied member and wait for the
    // next frame.
    records.swap(pendingEntities_);
    joinRecords(records);
    // Every entity built so far has joined.
    settleLayings(true);
}

// Just marks the sector. updateEntities takes its entities out as they leave the camera's view. A
// laying of the sector goes at once if drop agrees, and otherwise stays for settleLayings.
void VxScreenScene3D::retireSector(std::int32_t sectorId)
{
    retiringSectors_.insert(sectorId);
    for (auto laying = layings_.begin(); laying != layings_.end();) {
        if (laying->second->sectorId() == sectorId && laying->second->drop(listedEntities_)) {
            laying = layings_.erase(laying);
        } else {
            ++laying;
        }
    }
}

// Lets each laying finish and erases those that report they are done. A laying is told that its
// frame is complete only when no record of its lay is pending, as an end of one of its linkers may
// be among those records.
void VxScreenScene3D::settleLayings(bool frameDone)
{
    // Entities a joining entity's set-up built join in the next frame.
    std::unordered_set<std::uint32_t> pending;
    for (const VxPendingEntity& record : pendingEntities_) {
        pending.insert(record.lay);
    }
    for (auto laying = layings_.begin(); laying != layings_.end();) {
        if (laying->second->settle(listedEntities_, frameDone && pending.count(laying->first) == 0)) {
            laying = layings_.erase(laying);
        } else {
            ++laying;
        }
    }
}

// Joins one pending entity ahead of the frame's batch; an entity that is not pending is left
// alone.
void VxScreenScene3D::forceInit(VxEntityCc* entity)
{
    auto found = std::find_if(pendingEntities_.begin(), pendingEntities_.end(),
                              [entity](const VxPendingEntity& record) { return record.entity == entity; });
    if (entity == nullptr || found == pendingEntities_.end()) {
        return;
    }
    // Copied before the erase, which destroys the record in the list.
    const VxPendingEntity record = *found;
    pendingEntities_.erase(found);
    joinRecords({record});
    settleLayings(false);
}

// Joins a batch in several passes, so that an entity being set up finds the whole batch in the
// tree and listed. Linkers of a kept laying are linked after the first pass, the others within it.
void VxScreenScene3D::joinRecords(const std::vector<VxPendingEntity>& records)
{
    // A laying keeps the entities its linkers name, and links its linkers
    // once the entities of the batch are listed.
    std::vector<std::pair<VxSectionLaying*, VxEntityLinkerCc*>> layingLinkers;
    for (const VxPendingEntity& record : records) {
        if (VxSectionLaying* laying = layingOf(record.lay)) {
            laying->keep(record.entity);
        }
    }
    for (const VxPendingEntity& record : records) {
        VxEntityCc* entity = record.entity;
        const bool linker = isLinker(entity);
        VxSectionLaying* laying = linker ? layingOf(record.lay) : nullptr;
        auto* layingLinker = dynamic_cast<VxEntityLinkerCc*>(entity);
        if (laying != nullptr && layingLinker != nullptr) {
            layingLinkers.emplace_back(laying, layingLinker);
        } else if (linker) {
            joinLinker(entity, records, record.lay);
        }
        if (record.listenerRegistered) {
            // The record has left pendingEntities_, so the listener that guarded it has nothing
            // more to do.
            entity->removeDestroyListeners(this);
        } else {
            engine::Node* parent = linker || record.parent == nullptr ? this : record.parent;
            // An entity handed on while pending stays where it was put.
            if (entity->getParent() == nullptr) {
                parent->addChild(entity);
            }
            // The parent node now holds the entity, so the creator's reference kept by the record
            // is given back.
            entity->release();
        }
        if (!linker) {
            listEntity(entity);
        }
    }
    for (const auto& [laying, linker] : layingLinkers) {
        laying->join(linker, listedEntities_);
    }
    // Held through the passes: one entity's set-up may take out another.
    for (const VxPendingEntity& record : records) {
        record.entity->retain();
    }
    for (const VxPendingEntity& record : records) {
        record.entity->setCameraMask(kEntityCameraMask, true);
        if (!isLinker(record.entity)) {
            record.entity->initEntity();
        }
    }
    // Linkers are set up in a second pass, when the entities they may join have been through
    // initEntity.
    for (const VxPendingEntity& record : records) {
        if (isLinker(record.entity)) {
            record.entity->initEntity();
        }
        // containerOf gives null for everything but asset entities, so these alone start their
        // components here.
        if (VxCompound* container = containerOf(record.entity)) {
            container->startComponents();
        }
    }
    for (const VxPendingEntity& record : records) {
        record.entity->release();
    }
}

// Handles linkers that belong to no kept laying. Both ends are looked up in the batch by model id,
// and the joint is made when both are found.
void VxScreenScene3D::joinLinker(VxEntityCc* entity, const std::vector<VxPendingEntity>& records, std::uint32_t lay)
{
    auto* linker = dynamic_cast<VxEntityLinkerCc*>(entity);
    const std::shared_ptr<VxModelEntityLinker> model = modelCast<VxModelEntityLinker>(entity->model());
    if (linker == nullptr || !model) {
        return;
    }
    // The first record of the batch and the laying whose entity is built on
    // the model.
    // The scene's own linkers see the section laid with the scene as well.
    const std::uint32_t alsoLay = lay == 0 ? setUpLay_ : lay;
    auto find = [&records, lay, alsoLay](const std::shared_ptr<VxModelEntityAsset>& wanted) -> VxEntityCc* {
        if (!wanted) {
            return nullptr;
        }
        // The id alone is not enough: a section laid twice builds two entities with the same model
        // id. The lay keeps a linker to the ends built along with it.
        for (const VxPendingEntity& record : records) {
            const std::shared_ptr<VxModelEntity> built = record.entity->model();
            if ((record.lay == lay || record.lay == alsoLay) && built && built->id() == wanted->id()) {
                return record.entity;
            }
        }
        return nullptr;
    };
    VxEntityCc* entityA = find(model->entityA());
    VxEntityCc* entityB = find(model->entityB());
    if (entityA != nullptr && entityB != nullptr) {
        linker->link(entityA, entityB);
        return;
    }
    // Entities of later frames (a section laid later among them) are never
    // linked: a model that names what is missing is told, once a scene, as
    // a section's linker is. A script's linker names none.
    if ((!model->entityA() && !model->entityB()) || !toldLinkers_.insert(model->id()).second) {
        return;
    }
    const std::string missing = VxEntityLinkerCc::missingEnds(
        *model, [&find](const std::shared_ptr<VxModelEntityAsset>& wanted) { return find(wanted) != nullptr; },
        "is not among the entities that joined with it");
    log("[VxScreenScene3D] linker %u \"%s\" of the scene makes no joint: %s", model->id(), model->name().c_str(),
        missing.c_str());
}

// Updates the listed entities and notes those to take out, then removes them after the loop. An
// entity goes when it is marked as removed, or when its sector is retiring and the camera no
// longer sees it.
void VxScreenScene3D::updateEntities()
{
    // The entities present now, held for the step: one may take out another.
    // The list keeps its storage from frame to frame (taken while in use).
    std::vector<VxEntityCc*> present;
    present.swap(presentEntities_);
    present.assign(entities_.begin(), entities_.end());
    for (VxEntityCc* entity : present) {
        entity->retain();
    }
    engine::Camera* camera = mainCamera();
    std::unordered_set<std::int32_t> keep;
    std::unordered_set<VxEntityCc*> removal;
    for (VxEntityCc* entity : present) {
        // A stop (or the window's close) asked for in the middle of a long
        // frame ends it.
        if (engine::Application::endRequested()) {
            break;
        }
        // An earlier update in this loop may have taken this entity out. The reference keeps it
        // alive, but it is no longer updated.
        if (listedEntities_.count(entity) == 0) {
            continue;
        }
        entity->update(kFixedStep);
        const bool retiring = retiringSectors_.count(entity->sectorId()) != 0;
        if (retiring) {
            engine::Node* parent = entity->getParent();
            // An entity in a path holder or under an asset entity goes with that parent and is not
            // judged by itself.
            if (parent != nullptr && (parent->getTag() == kHolderNodeTag || containerOf(parent) != nullptr)) {
                continue;
            }
            // A visible entity keeps its sector marked for the next frame. With three entities of
            // a sector, two of them out of view, those two go now and the third is judged again a
            // frame later.
            if (!entity->isRemoved() && entity->isVisibleFromCamera(camera)) {
                keep.insert(entity->sectorId());
            } else {
                removal.insert(entity);
            }
        } else if (entity->isRemoved()) {
            removal.insert(entity);
        }
    }
    retiringSectors_ = std::move(keep);

    // Entities with an ancestor in the set are struck from it, as removeEntity on the ancestor
    // takes them along. With A above B above C, all three noted, only A is left: C finds B, or A
    // if B has been struck already. The copy allows erasing from the set during the walk.
    const std::vector<VxEntityCc*> candidates(removal.begin(), removal.end());
    for (VxEntityCc* entity : candidates) {
        for (engine::Node* at = entity->getParent(); at != nullptr; at = at->getParent()) {
            auto* ancestor = dynamic_cast<VxEntityCc*>(at);
            if (ancestor != nullptr && removal.count(ancestor) != 0) {
                removal.erase(entity);
                break;
            }
        }
    }
    for (VxEntityCc* entity : candidates) {
        if (removal.count(entity) != 0) {
            removeEntity(entity, true);
        }
    }
    for (VxEntityCc* entity : present) {
        entity->release();
    }
    present.clear();
    presentEntities_.swap(present);
}

// Reached again while the passes draw. The first visit by the main camera starts them, and a visit
// made during a pass finds currentPass_ set and draws the layer itself. Without that test the
// passes would start themselves over and over.
void VxScreenScene3D::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags)
{
    engine::Camera* camera = mainCamera();
    if (camera != nullptr && currentPass_ == nullptr && engine::Camera::getVisitingCamera() == camera) {
        runRenderPasses(renderer, parentTransform, parentFlags);
        return;
    }
    const bool only2D = model_ && model_->essentialMode() && model_->mode2D();
    if (renderer != nullptr) {
        renderer->set2DOnly(only2D);
    }
    engine::Layer::visit(renderer, parentTransform, parentFlags);
    // The mode belongs to the renderer, so it is put back for whatever is drawn after the scene.
    if (renderer != nullptr) {
        renderer->set2DOnly(false);
    }
}

// Runs three sweeps over the passes, so each begin is done before the first render, and each
// render before the first end. With shadows off the shadow pass is left out of all three.
void VxScreenScene3D::runRenderPasses(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                      uint32_t parentFlags)
{
    // A copy: a pass may not be added or removed halfway through the sweeps.
    std::vector<VxBaseRenderPass*> passes;
    for (const std::unique_ptr<VxBaseRenderPass>& pass : renderPasses_) {
        if (shadowsEnabled_ || pass->typeHash() != VxShadowmapPass::staticTypeHash()) {
            passes.push_back(pass.get());
        }
    }
    for (VxBaseRenderPass* pass : passes) {
        currentPass_ = pass;
        pass->begin(renderer);
    }
    for (VxBaseRenderPass* pass : passes) {
        currentPass_ = pass;
        pass->render(renderer, parentTransform, parentFlags);
    }
    for (VxBaseRenderPass* pass : passes) {
        currentPass_ = pass;
        pass->end(renderer);
    }
    // Cleared at the end, as the next visit by the main camera starts the passes only when this is
    // null.
    currentPass_ = nullptr;
}
