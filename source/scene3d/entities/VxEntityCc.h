#pragma once

#include "core/VxBaseModelConsumer.h"
#include "engine/scene/Node.h"
#include "models/entities/VxModelEntity.h"
#include "script/VxJsObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class btTransform;
class VxEntityLinkerCc;
class VxScreenScene3D;

namespace engine {
class Camera;
class Ray;
} // namespace engine

// The base of every entity node of a 3D scene (asset, camera, sun, lights,
// ground, linker, label, level path), bound to one entity model: it takes its
// transform from the model (node units = model units x 50, rotations in the
// model's Euler convention), follows the model's "Position", "Rotation",
// "Scale" and "Hidden", plays the model's keyframes (offsets added to the
// static values), and knows its scene, its level-section sector, the
// entities linkers join to it and whether it is flagged for removal.
//
// Life: built by the scene (pending), joined in the scene's next frame
// (camera mask 2, initEntity), flagged by remove or by its sector retiring,
// taken out by the scene, destroyed when the engine releases it. Owners that
// must forget the entity when it goes register a destroy listener under a
// key of their own.
//
// Subclasses whose parts a listener may still read call
// runDestroyListeners first thing in their destructor: C++ destroys a
// subclass's parts before this base's destructor runs. The listeners run once
// either way.
//
// The script twin handle stays empty here; kinds with a script class create
// their twin.
class VxEntityCc : public engine::Node, public VxBaseModelConsumer<VxModelEntity>, public VxJsObject {
public:
    // Called with the entity while it is destroyed.
    using DestroyListener = std::function<void(VxEntityCc*)>;

    // Model units to node units.
    static constexpr float kNodeUnitsPerModelUnit = 50.0f;

    // Not autoreleased (one reference for the caller). A null model leaves
    // the node's default transform and plays nothing.
    VxEntityCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityCc() override;

    std::shared_ptr<VxModelEntity> model() const { return consumedModel(); }
    VxScreenScene3D* scene() const { return scene_; }

    // Flags the entity: the scene takes it out in its next frame.
    void remove() { removed_ = true; }
    bool isRemoved() const { return removed_; }

    // Keyframe playback on or off, and its time in seconds.
    void setAnimated(bool animated) { animated_ = animated; }
    bool isAnimated() const { return animated_; }
    float animationTime() const { return animationTime_; }

    // The entities a linker joins to this one (not owned).
    void addLinkedEntity(VxEntityCc* entity);
    // Drops every occurrence.
    void removeLinkedEntity(VxEntityCc* entity);
    std::vector<VxEntityCc*> linkedEntities() const { return linkedEntities_; }
    // The linkers that may join this entity, each once, in the order they
    // took it (not owned): each linker keeps itself here, so that a body
    // finds its own linkers without going over the scene
    // (VxEntityLinkerCc::linkersOf answers them in the scene's order).
    const std::vector<VxEntityLinkerCc*>& linkers() const { return linkers_; }
    void addLinker(VxEntityLinkerCc* linker);
    void removeLinker(VxEntityLinkerCc* linker);

    std::int32_t sectorId() const { return sectorId_; }
    virtual void setSectorId(std::int32_t sectorId) { sectorId_ = sectorId; }

    // The entity's place in its scene's list of entities, which only grows
    // at its end: the scene numbers each entity as it lists it, so one
    // listed later has a larger number (0: never listed).
    std::uint64_t listingOrder() const { return listingOrder_; }
    void setListingOrder(std::uint64_t order) { listingOrder_ = order; }

    // Keyframe playback: the time grows by dt (a looped animation goes back
    // by its "Duration" once it reached it, once per call), and the node
    // takes the model's values plus the keyframe offsets at that time.
    void update(float dt) override;
    // Called once when the entity joins its scene; nothing here.
    virtual void initEntity() {}
    // Whether the entity's origin (not its extent) lies in the camera's view
    // volume; false without a camera.
    virtual bool isVisibleFromCamera(const engine::Camera* camera) const;
    // Whether the ray (model units) meets what the entity shows, with the
    // distance to the nearest hit. Kinds with display boxes (asset entities)
    // answer; here nothing is hit.
    virtual bool intersectsRay(const engine::Ray& ray, float* distance) const;

    // Adds a listener under the key; a key that has one keeps it.
    void addDestroyListener(const void* key, DestroyListener listener);
    // Drops the key's listener, if any.
    void removeDestroyListeners(const void* key);
    // Takes the listeners out of the entity and calls them in key order. The
    // destructor does this; a subclass may do it earlier. Idempotent: each
    // listener is called once.
    void runDestroyListeners();

    // The Bullet transform of the node's world placement: origin = world
    // translation x 0.02 (model units); basis = identity with positionOnly,
    // else the Gram-Schmidt orthonormalisation of the world transform's axes,
    // or the node's own rotation when a scale is 0 or an axis collapses (a
    // parent scaled to 0).
    void physicsTransform(btTransform& transform, bool positionOnly) const;

    // "Position", "Rotation", "Scale" and "Hidden" apply to the node at once.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;

protected:
    // Moves the keyframe time on by dt, without looping (for kinds that
    // play their keyframes themselves).
    void advanceAnimationTime(float dt) { animationTime_ += dt; }

private:
    // The model's transform on the node; a value that is not finite or lies
    // beyond the physics bounds (scene3d/physics/VxPhysicsGuard3D.h) is
    // mended to the attribute's default with one line.
    void applyPosition(const engine::Vec3& position);
    void applyRotation(const engine::Vec3& degrees);
    void applyScale(const engine::Vec3& scale);
    engine::Vec3 mended(const engine::Vec3& value, const engine::Vec3& fallback, float bound,
                        const char* attribute) const;

    VxScreenScene3D* scene_ = nullptr;
    bool animated_ = false;
    float animationTime_ = 0.0f;
    bool removed_ = false;
    std::vector<VxEntityCc*> linkedEntities_;
    std::vector<VxEntityLinkerCc*> linkers_;
    std::int32_t sectorId_ = 0;
    std::uint64_t listingOrder_ = 0;
    std::map<const void*, DestroyListener> destroyListeners_;
};
