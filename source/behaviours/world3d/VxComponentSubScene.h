#pragma once

#include "components/VxComponent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class VxEntityAssetCc;
class VxModelComponentSubScene;
class VxModelEntityAsset;
class VxModelKeyframeAnimation;
class VxModelSubScene;
class VxSprite3D;

namespace engine {
class Action;
class Animate3D;
class Node;
} // namespace engine

// Builds an instance of a sub-scene (a tree of asset entities, optionally
// with a skeleton) under an empty 3D sprite hung under the owning entity,
// and plays keyframe animations on that sprite: on its skeleton's bones when
// it has one (positions absolute), else on the entities' nodes by name
// (positions relative, in node units). Joints can be read and set, and other
// entities can ride on them.
//
// The sprite is hidden and paused until "Enabled" turns true (at start when
// it is true and unwired). The built entities are initialised and started
// here, but are not in the scene's entity list. In the scene's own container
// (no owning entity) nothing is built.
//
// A build is made whole or not at all: its entities, those of the sub-scenes
// built inside it included, count toward the scene's bounds on the entities
// it holds and makes in a frame (VxScreenScene3D::kMaxEntities and
// kMaxEntitiesPerFrame; without a scene, the first alone), and a build that
// would pass one is refused with a line (one a second at most). Nothing is
// built once the player is asked to stop or its window to close.
class VxComponentSubScene : public VxComponent {
public:
    // Deepest entity tree built: a deeper one is cut there (cyclic data).
    static constexpr int kMaxEntityDepth = 64;
    // The most sub-scenes built one inside another, the outermost included:
    // each level builds on the stack of the one around it.
    static constexpr std::size_t kMaxNesting = 16;

    // The twin is of the class "Sub Scene".
    VxComponentSubScene();
    ~VxComponentSubScene() override;

    void setCompound(VxCompound* compound) override;
    void init() override;
    void start() override;
    void update(float dt) override;
    void setEnabled(bool enabled) override;
    // The entities get the depth + 0.0001, + 0.0002, … in building order.
    float setGlobalDepth(float depth) override;
    // The sprite's position z; the largest float without a sprite.
    float globalDepth() const override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    // Starts the model's animation on the sprite (again from its start when
    // it already plays); the action, or null without a sprite, a model or a
    // readable animation.
    engine::Action* playAnimation(const std::shared_ptr<VxModelKeyframeAnimation>& model, bool looped);
    void stopAnimation(const std::shared_ptr<VxModelKeyframeAnimation>& model);
    bool isAnimationPlaying(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    std::vector<std::shared_ptr<VxModelKeyframeAnimation>> animationList() const;
    // 0 without a record.
    float animationSpeed(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    void setAnimationSpeed(const std::shared_ptr<VxModelKeyframeAnimation>& model, float speed);
    // −1 without a record.
    float animationTimeElapsed(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    // The engine-wide transition time of 3D animations; 0 without a record.
    float animationTransitionTime(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    // With a record and a time of at least 0, sets the engine-wide
    // transition time (for every 3D animation of the program).
    void setTransitionTime(const std::shared_ptr<VxModelKeyframeAnimation>& model, float time);

    // The bone's current animation value; scale is zeroed first, and the
    // outputs keep their values when there is no such bone.
    void jointTransform(const std::string& bone, engine::Vec3* translation, engine::Quaternion* rotation,
                        engine::Vec3* scale, float* weight) const;
    // Overrides the bone's animation value with the weight.
    void setJointTransform(const std::string& bone, const engine::Vec3& translation, const engine::Quaternion& rotation,
                           const engine::Vec3& scale, float weight);
    // Moves the entity onto the bone's attach node; nothing without such a
    // bone, and nothing for the sprite or one of its ancestors (a cycle).
    void attachEntity(const std::string& bone, engine::Node* entity);

    VxSprite3D* sprite() const { return sprite_; }
    VxEntityAssetCc* rootEntity() const { return rootEntity_; }
    const std::vector<VxEntityAssetCc*>& entities() const { return entities_; }

private:
    struct Record {
        std::shared_ptr<VxModelKeyframeAnimation> model;
        engine::Action* action = nullptr; // retained
    };

    std::shared_ptr<VxModelComponentSubScene> componentModel() const;
    void buildSubScene();
    // Whether the sub-scene may be built here and now: not while it is being
    // built around this one already, not nested deeper than kMaxNesting, and
    // only when every entity of the build, the sub-scenes inside it included,
    // fits the scene's bounds. A refusal is logged.
    bool admitBuild(const VxModelComponentSubScene& own, const VxModelSubScene& scene) const;
    VxEntityAssetCc* buildEntity(const std::shared_ptr<VxModelEntityAsset>& model, engine::Node* parent, int depth);
    const Record* recordOf(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    engine::Animate3D* animateOf(const std::shared_ptr<VxModelKeyframeAnimation>& model) const;
    void forget(VxEntityAssetCc* entity);

    VxSprite3D* sprite_ = nullptr; // retained
    VxEntityAssetCc* rootEntity_ = nullptr;
    std::vector<VxEntityAssetCc*> entities_;
    std::vector<Record> animations_;
    bool treeCut_ = false;
};
