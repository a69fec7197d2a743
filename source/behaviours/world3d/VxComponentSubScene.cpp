/*
 * Builds a sub-scene's entity tree under a sprite and manages that tree and the sprite's
 * animations for the component's lifetime. setCompound() triggers the build, which must come
 * before init() and start(), as these walk the entities it made. Sub-scenes can nest, so builds
 * share the file-wide buildingPath, and admitBuild() makes a dry count with BuildCount before
 * buildEntity() creates anything. The entity pointers are not owned: a destroy listener removes
 * them through forget(). Animations live in records that hold a reference to their action until it
 * is stopped, is found finished by update(), or the component goes.
 */
#include "behaviours/world3d/VxComponentSubScene.h"

#include "components/VxCompound.h"
#include "core/VxBaseModelCompound.h"
#include "core/VxLineRate.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/AttachNode.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/action/RepeatForever.h"
#include "engine/platform/Application.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSubScene.h"
#include "scene3d/VxAnimation3D.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"
#include "script/VxScriptClassTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr float kDepthStep = 0.0001f;

// The sub-scenes being built, outermost first: those whose entities hold the
// sub-scene being built now.
std::vector<const VxModelSubScene*> buildingPath;

// Counts the entities a sub-scene build would make, the builds of the
// sub-scenes inside them included, as the build goes: the same entities, cut
// at the same depth, the same sub-scenes refused on the path. The count stops
// once it passes the limit.
class BuildCount {
public:
    // Starts from a copy of the live path, so nesting and self-containment are judged as the real
    // build would judge them, while the shared path stays untouched.
    explicit BuildCount(std::size_t limit) : m_limit(limit), m_path(buildingPath) {}

    bool passesLimit() const { return m_count > m_limit; }
    std::size_t count() const { return m_count; }

    void addSubScene(const VxModelSubScene& scene)
    {
        // Mirrors the refusals of admitBuild(). With 15 sub-scenes on the path one more is
        // entered, which makes 16; a sub-scene inside that one is not counted.
        if (passesLimit() || m_path.size() >= VxComponentSubScene::kMaxNesting ||
            std::find(m_path.begin(), m_path.end(), &scene) != m_path.end()) {
            return;
        }
        if (auto root = scene.firstChildOfClass<VxModelEntityAsset, kKindCast>()) {
            // On the path only while its own entities are counted, so a sub-scene used twice side
            // by side counts twice. A root with two children that each hold a sub-scene of 5
            // entities gives 3 + 10 = 13.
            m_path.push_back(&scene);
            addEntity(*root, 1);
            m_path.pop_back();
        }
    }

private:
    void addEntity(const VxModelEntityAsset& model, int depth)
    {
        // The depth limit has to match buildEntity(): an entity at level 64 is counted, one at
        // level 65 is not, nor is anything below it.
        if (passesLimit() || depth > VxComponentSubScene::kMaxEntityDepth) {
            return;
        }
        ++m_count;
        // The components the entity builds, as its container does.
        const std::shared_ptr<VxModelAsset> asset = model.asset();
        // A missing asset, or one that is not a compound, gives null here; the entity then adds
        // itself and its child entities but no components.
        if (const auto* compound = dynamic_cast<const VxBaseModelCompound*>(asset.get())) {
            for (const std::shared_ptr<VxModel>& child : compound->componentChildren()) {
                addComponent(modelKindCast<VxModelComponent>(child));
            }
        }
        for (const std::shared_ptr<VxModelEntityAsset>& child :
             model.childrenOfClass<VxModelEntityAsset, kKindCast>()) {
            addEntity(*child, depth + 1);
        }
    }

    void addComponent(const std::shared_ptr<VxModelComponent>& model)
    {
        if (!model || passesLimit()) {
            return;
        }
        if (const auto subScene = modelCast<VxModelComponentSubScene>(model)) {
            if (const std::shared_ptr<VxModelSubScene> scene = subScene->scene()) {
                addSubScene(*scene);
            }
        }
        // Components can hold further components, and a sub-scene component may sit at any level
        // of them, so the walk goes on below a sub-scene component too.
        for (const std::shared_ptr<VxModelComponent>& child : model->childComponents()) {
            addComponent(child);
        }
    }

    std::size_t m_limit;
    // Ends at m_limit + 1 at the highest, since passesLimit() is tested before each increment. The
    // number is therefore exact only while passesLimit() is false.
    std::size_t m_count = 0;
    std::vector<const VxModelSubScene*> m_path;
};

// The line that refuses the component's sub-scene, and why.
void logRefusal(const VxModelComponentSubScene& own, const VxModelSubScene& scene, const std::string& reason)
{
    log("[VxComponentSubScene] %s %u \"%s\" refused %s %u \"%s\": %s", own.className().c_str(), own.id(),
        own.name().c_str(), scene.className().c_str(), scene.id(), scene.name().c_str(), reason.c_str());
}

// The same, once for each component model, sub-scene and reason.
void logRefusalOnce(const VxModelComponentSubScene& own, const VxModelSubScene& scene, const std::string& reason)
{
    static std::set<std::tuple<std::uint32_t, std::uint32_t, std::string>> told;
    // emplace() reports true only for a new triple. The set lasts as long as the program, so a
    // second component built from the same model stays quiet about the same refusal.
    if (told.emplace(own.id(), scene.id(), reason).second) {
        logRefusal(own, scene, reason);
    }
}

} // namespace

VxComponentSubScene::VxComponentSubScene()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kSubScene, this);
}

VxComponentSubScene::~VxComponentSubScene()
{
    // Entities can outlive this component when something else still holds them or the sprite. The
    // listeners capture this, so they go first; releasing the sprite may also destroy entities,
    // which must not call back into forget() by then.
    for (VxEntityAssetCc* entity : entities_) {
        entity->removeDestroyListeners(this);
    }
    for (Record& record : animations_) {
        record.action->release();
    }
    animations_.clear();
    entities_.clear();
    if (sprite_ != nullptr) {
        sprite_->release();
    }
}

std::shared_ptr<VxModelComponentSubScene> VxComponentSubScene::componentModel() const
{
    return modelCast<VxModelComponentSubScene>(model());
}

void VxComponentSubScene::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    buildSubScene();
}

void VxComponentSubScene::buildSubScene()
{
    const std::shared_ptr<VxModelComponentSubScene> own = componentModel();
    VxEntityAssetCc* owner = entity();
    // An existing sprite marks the build as done, so a further setCompound() does not build a
    // second tree.
    if (!own || owner == nullptr || sprite_ != nullptr) {
        return;
    }
    const std::shared_ptr<VxModelSubScene> scene = own->scene();
    if (!scene) {
        return;
    }
    sprite_ = VxSprite3D::create();
    if (sprite_ == nullptr) {
        return;
    }
    // The component's own reference keeps sprite_ valid even if the owner drops its child. The
    // destructor gives it back.
    sprite_->retain();
    if (auto root = scene->firstChildOfClass<VxModelEntityAsset, kKindCast>()) {
        // A refusal skips only the entities. The sprite is still set up and attached, empty, and
        // because sprite_ is now set the build is not tried again.
        if (admitBuild(*own, *scene)) {
            // Entities build their own components, and a sub-scene component among them runs
            // admitBuild() in turn. It must find this scene on the path to detect a loop, and the
            // path must be restored before a sibling is built.
            buildingPath.push_back(scene.get());
            rootEntity_ = buildEntity(root, sprite_, 1);
            buildingPath.pop_back();
        }
    }
    sprite_->setSkeleton(scene->firstChildOfClass<VxModelSkeleton, kExactCast>());
    sprite_->setLightMask(owner->scene() != nullptr ? 1 : 2);
    sprite_->setCameraMask(owner->getCameraMask(), true);
    sprite_->setVisible(false);
    sprite_->setPosition3D(own->position() * VxEntityCc::kNodeUnitsPerModelUnit);
    sprite_->setRotationQuat(quaternionFromRotation(own->rotation()));
    const engine::Vec3 scale = own->scale();
    sprite_->setScaleX(scale.x);
    sprite_->setScaleY(scale.y);
    sprite_->setScaleZ(scale.z);
    // Derived from the z just set, in node units, so it has to follow setPosition3D().
    sprite_->setLocalZOrder(wholeInt32(sprite_->getPositionZ()));
    owner->addChild(sprite_);
}

bool VxComponentSubScene::admitBuild(const VxModelComponentSubScene& own, const VxModelSubScene& scene) const
{
    // A sub-scene whose entities hold this sub-scene again, directly or
    // through others, would be built without end: its entities are not built
    // a second time on one path.
    if (std::find(buildingPath.begin(), buildingPath.end(), &scene) != buildingPath.end()) {
        logRefusalOnce(own, scene, "that sub-scene is already being built on this path (it contains itself)");
        return false;
    }
    // Each build inside another goes one level deeper on the stack.
    if (buildingPath.size() >= kMaxNesting) {
        logRefusalOnce(own, scene,
                       "sub-scenes are built no more than " + std::to_string(kMaxNesting) +
                           " deep, one inside another");
        return false;
    }
    // The whole build, the sub-scenes inside it included, is counted first:
    // it is made whole or not at all.
    const std::size_t limit = VxScreenScene3D::kMaxEntities;
    // The limit is that of the whole scene, so counting a huge tree stops one entity past it
    // instead of walking all of it.
    BuildCount count(limit);
    count.addSubScene(scene);
    const VxEntityAssetCc* owner = entity();
    const VxScreenScene3D* scene3D = owner != nullptr ? owner->scene() : nullptr;
    using Room = VxScreenScene3D::SubSceneRoom;
    Room room = Room::kFits;
    // Tested first, so that a build refused because the player is ending returns false without a
    // log line.
    if (engine::Application::endRequested()) {
        room = Room::kStopping;
    } else if (count.passesLimit()) {
        // Covers the case without a scene too: there this limit is the only bound on entities.
        room = Room::kSceneFull;
    } else if (scene3D != nullptr) {
        room = scene3D->roomForSubScene(count.count());
    }
    if (room == Room::kFits || room == Room::kStopping) {
        return room == Room::kFits;
    }
    // One line a second at most for each bound: a spawner may meet one
    // every frame.
    const bool full = room == Room::kSceneFull;
    // One limiter for each bound, index 0 for the full scene and 1 for the frame, so frequent
    // refusals on one do not silence the other. A count of 0 means no line now; otherwise it is
    // the number of refusals the line reports.
    static VxLineRate refusals[2];
    const std::size_t refused = refusals[full ? 0 : 1].count();
    if (refused == 0) {
        return false;
    }
    // Without a scene the only bound that can refuse is the first, with 0 entities held. The frame
    // bound comes only from roomForSubScene(), so scene3D is not null in the last branch.
    const std::size_t counted = full ? (scene3D != nullptr ? scene3D->heldEntities() : 0) : scene3D->madeThisFrame();
    // Past the limit the count was cut short, so the line gives a lower bound instead of a number.
    const std::string made = count.passesLimit() ? "more than " + std::to_string(limit) : std::to_string(count.count());
    logRefusal(own, scene,
               "it would make " + made + " entities, and with the " + std::to_string(counted) +
                   (full ? " the scene holds that passes " + std::to_string(limit) + ", the most a scene keeps"
                         : " made in this frame that passes " + std::to_string(VxScreenScene3D::kMaxEntitiesPerFrame) +
                               ", the most a frame makes") +
                   " (" + std::to_string(refused) + " refused since the last line)");
    return false;
}

VxEntityAssetCc* VxComponentSubScene::buildEntity(const std::shared_ptr<VxModelEntityAsset>& model,
                                                  engine::Node* parent, int depth)
{
    if (depth > kMaxEntityDepth) {
        // The flag belongs to the component, so a tree with many branches that are too deep logs
        // one line.
        if (!treeCut_) {
            log("[VxComponentSubScene] the entity tree is deeper than %d levels: cut there", kMaxEntityDepth);
        }
        treeCut_ = true;
        return nullptr;
    }
    // A build stops once the player is asked to stop or its window to close.
    if (engine::Application::endRequested()) {
        return nullptr;
    }
    VxEntityAssetCc* owner = entity();
    VxScreenScene3D* scene = owner != nullptr ? owner->scene() : nullptr;
    auto* built = new VxEntityAssetCc(model, scene);
    if (scene != nullptr) {
        scene->countSubSceneEntity(built);
    }
    parent->addChild(built);
    // Gives up the reference from new once the parent holds its own. Released before addChild(),
    // the entity would be destroyed.
    built->release();
    // Added before its children, so the list runs parent first: A with children B (holding C) and
    // D gives A, B, C, D. init(), start() and setGlobalDepth() follow this order.
    entities_.push_back(built);
    built->addDestroyListener(this, [this](VxEntityCc* gone) { forget(static_cast<VxEntityAssetCc*>(gone)); });
    for (const std::shared_ptr<VxModelEntityAsset>& child : model->childrenOfClass<VxModelEntityAsset, kKindCast>()) {
        buildEntity(child, built, depth + 1);
    }
    return built;
}

void VxComponentSubScene::forget(VxEntityAssetCc* entity)
{
    entities_.erase(std::remove(entities_.begin(), entities_.end(), entity), entities_.end());
    // The root is kept in a second pointer, which has to be cleared along with the list entry.
    if (rootEntity_ == entity) {
        rootEntity_ = nullptr;
    }
}

void VxComponentSubScene::init()
{
    const std::vector<VxEntityAssetCc*> built = entities_;
    for (VxEntityAssetCc* entity : built) {
        entity->initEntity();
    }
}

void VxComponentSubScene::start()
{
    const std::vector<VxEntityAssetCc*> built = entities_;
    for (VxEntityAssetCc* entity : built) {
        entity->startComponents();
    }
    const std::shared_ptr<VxModelComponentSubScene> own = componentModel();
    // Runs after the entities' components have started, so the sprite is not shown before them.
    if (own && own->enabledAtStart()) {
        setEnabled(true);
    }
}

void VxComponentSubScene::setEnabled(bool enabled)
{
    // The flag is stored even without a sprite; only the visible effect is skipped.
    VxComponent::setEnabled(enabled);
    if (sprite_ == nullptr) {
        return;
    }
    sprite_->setVisible(enabled);
    if (enabled) {
        sprite_->resume();
    } else {
        sprite_->pause();
    }
}

void VxComponentSubScene::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (matchesAttribute(port, "Enabled")) {
        setEnabled(value);
    }
}

float VxComponentSubScene::setGlobalDepth(float depth)
{
    VxComponent::setGlobalDepth(depth);
    float next = depth;
    for (VxEntityAssetCc* entity : entities_) {
        next += kDepthStep;
        entity->setGlobalZOrder(next);
    }
    // Returns the depth it was given, not the last one used: with three entities at depth 2 the
    // last gets 2.0003 and the caller gets 2.
    return depth;
}

float VxComponentSubScene::globalDepth() const
{
    return sprite_ != nullptr ? sprite_->getPositionZ() : std::numeric_limits<float>::max();
}

// Compares model pointers, not contents. The result points into animations_, so it must not be
// kept across a call that adds or erases a record.
const VxComponentSubScene::Record*
VxComponentSubScene::recordOf(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    for (const Record& record : animations_) {
        if (record.model == model) {
            return &record;
        }
    }
    return nullptr;
}

engine::Animate3D* VxComponentSubScene::animateOf(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    const Record* record = recordOf(model);
    if (record == nullptr) {
        return nullptr;
    }
    // A looped animation is recorded as its RepeatForever wrapper, so the Animate3D that has the
    // speed and elapsed time must be taken out of it. A single run is recorded directly.
    if (auto* repeat = dynamic_cast<engine::RepeatForever*>(record->action)) {
        return dynamic_cast<engine::Animate3D*>(repeat->getInnerAction());
    }
    return dynamic_cast<engine::Animate3D*>(record->action);
}

engine::Action* VxComponentSubScene::playAnimation(const std::shared_ptr<VxModelKeyframeAnimation>& model, bool looped)
{
    if (sprite_ == nullptr || !model) {
        return nullptr;
    }
    if (const Record* record = recordOf(model)) {
        // The record's reference keeps the action alive between the stop and the new run. The
        // recorded action is used as it is, so looped has no effect here; it counts again once
        // stopAnimation() or update() has dropped the record.
        sprite_->stopAction(record->action);
        sprite_->runAction(record->action);
        return record->action;
    }
    VxAnimation3D* animation = VxAnimation3D::create(model, sprite_->getSkeleton() != nullptr);
    engine::Animate3D* animate = engine::Animate3D::create(animation);
    if (animate == nullptr) {
        return nullptr;
    }
    engine::Action* action = animate;
    if (looped) {
        action = engine::RepeatForever::create(animate);
        if (action == nullptr) {
            return nullptr;
        }
    }
    // The record's reference, paired with one release in stopAnimation(), update() or the
    // destructor. It lets update() still ask isDone() after the sprite has let the action go.
    action->retain();
    sprite_->runAction(action);
    animations_.push_back({model, action});
    return action;
}

void VxComponentSubScene::stopAnimation(const std::shared_ptr<VxModelKeyframeAnimation>& model)
{
    for (auto it = animations_.begin(); it != animations_.end(); ++it) {
        if (it->model == model) {
            // Copied out first, because erase() destroys the record that holds the pointer. The
            // release comes last, so the action is still valid while the sprite stops it.
            engine::Action* action = it->action;
            animations_.erase(it);
            if (sprite_ != nullptr) {
                sprite_->stopAction(action);
            }
            action->release();
            // One match is enough: playAnimation() reuses an existing record, so a model has at
            // most one.
            return;
        }
    }
}

bool VxComponentSubScene::isAnimationPlaying(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    // Having a record counts as playing, so an animation that has just ended is still reported
    // until update() removes it.
    return recordOf(model) != nullptr;
}

std::vector<std::shared_ptr<VxModelKeyframeAnimation>> VxComponentSubScene::animationList() const
{
    std::vector<std::shared_ptr<VxModelKeyframeAnimation>> models;
    for (const Record& record : animations_) {
        models.push_back(record.model);
    }
    return models;
}

float VxComponentSubScene::animationSpeed(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    const engine::Animate3D* animate = animateOf(model);
    return animate != nullptr ? animate->getSpeed() : 0.0f;
}

void VxComponentSubScene::setAnimationSpeed(const std::shared_ptr<VxModelKeyframeAnimation>& model, float speed)
{
    if (engine::Animate3D* animate = animateOf(model)) {
        animate->setSpeed(speed);
    }
}

float VxComponentSubScene::animationTimeElapsed(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    const engine::Animate3D* animate = animateOf(model);
    // The negative value tells "not playing" from an animation that is at its very start, at 0.
    return animate != nullptr ? animate->getElapsed() : -1.0f;
}

float VxComponentSubScene::animationTransitionTime(const std::shared_ptr<VxModelKeyframeAnimation>& model) const
{
    // The record only decides whether to answer; the time itself is shared, so each recorded model
    // reports the same value.
    return recordOf(model) != nullptr ? engine::Animate3D::getTransitionTime() : 0.0f;
}

void VxComponentSubScene::setTransitionTime(const std::shared_ptr<VxModelKeyframeAnimation>& model, float time)
{
    if (recordOf(model) != nullptr && time >= 0.0f) {
        engine::Animate3D::setTransitionTime(time);
    }
}

void VxComponentSubScene::update(float dt)
{
    if (sprite_ == nullptr) {
        return;
    }
    sprite_->update(dt);
    // Runs backwards so that an erase shifts only records already visited. The test comes before
    // the decrement takes effect, so three records give 2, 1, 0 and the unsigned index is not used
    // after wrapping.
    for (std::size_t i = animations_.size(); i-- > 0;) {
        if (animations_[i].action->isDone()) {
            engine::Action* action = animations_[i].action;
            animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(i));
            action->release();
        }
    }
}

void VxComponentSubScene::jointTransform(const std::string& bone, engine::Vec3* translation,
                                         engine::Quaternion* rotation, engine::Vec3* scale, float* weight) const
{
    // Done before the bone is looked up, so a missing sprite, skeleton or bone also leaves the
    // scale at zero. The other outputs are then not touched.
    if (scale != nullptr) {
        *scale = engine::Vec3(0, 0, 0);
    }
    engine::Skeleton3D* skeleton = sprite_ != nullptr ? sprite_->getSkeleton() : nullptr;
    engine::Bone3D* found = skeleton != nullptr ? skeleton->getBoneByName(bone) : nullptr;
    if (found != nullptr) {
        found->getAnimationValue(translation, rotation, scale, weight);
    }
}

void VxComponentSubScene::setJointTransform(const std::string& bone, const engine::Vec3& translation,
                                            const engine::Quaternion& rotation, const engine::Vec3& scale, float weight)
{
    engine::Skeleton3D* skeleton = sprite_ != nullptr ? sprite_->getSkeleton() : nullptr;
    engine::Bone3D* found = skeleton != nullptr ? skeleton->getBoneByName(bone) : nullptr;
    if (found == nullptr) {
        return;
    }
    // The bone takes plain float arrays, with the quaternion in the order x, y, z, w.
    const float t[3] = {translation.x, translation.y, translation.z};
    const float r[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    const float s[3] = {scale.x, scale.y, scale.z};
    found->setAnimationValue(t, r, s, nullptr, weight, engine::Bone3D::BlendMode::OVERRIDE);
}

void VxComponentSubScene::attachEntity(const std::string& bone, engine::Node* entity)
{
    if (sprite_ == nullptr || entity == nullptr) {
        return;
    }
    for (engine::Node* node = sprite_; node != nullptr; node = node->getParent()) {
        if (node == entity) {
            return; // the entity holds the sprite: it cannot ride on it
        }
    }
    // Looked up before the entity is detached, so an unknown bone leaves the entity with its
    // present parent.
    engine::AttachNode* attach = sprite_->getAttachNode(bone);
    if (attach == nullptr) {
        return;
    }
    // removeFromParent() drops the old parent's reference, which may be the last one. This one
    // keeps the entity alive until the attach node holds it.
    entity->retain();
    entity->removeFromParent();
    attach->addChild(entity);
    // The attach node takes over the entity's mask, not the other way round, so the entity keeps
    // the cameras it had before the move.
    attach->setCameraMask(entity->getCameraMask(), true);
    entity->release();
}
