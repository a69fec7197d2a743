#pragma once

#include "behaviours/world3d/VxAffectedAsset.h"
#include "behaviours/world3d/VxShapeSettings.h"
#include "components/VxComponent.h"
#include "scene3d/physics/VxBodyOwner.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <LinearMath/btMotionState.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class btCollisionShape;
class btRigidBody;
class VxDiscreteDynamicsWorld;
class VxModelAsset;

// Gives its asset entity a rigid body in the scene's physics world: static,
// kinematic or dynamic ("Object Type"; "kNone" keeps no body), shaped by the
// component's shape settings at the entity's world scale. It is the body's
// motion state: the body starts where the entity is, a kinematic body
// follows the entity, a simulated one moves the entity (position x 50 and
// rotation; scale untouched) while the component is enabled.
//
// Groups and masks: a dynamic body enters with group 1 and mask 7, any other
// with 2 and 1; every body adds 8 and its asset's kind (enemy 16, platform
// 32, coin 64, character 128). "Affected Asset" narrows the mask: a kind's
// bit, 10 for level paths, an asset's 9 or 10 (with the filter bit 8, by the
// asset's own physics type), 0 for "kNone". Every mask meets sensors (4).
//
// Contacts: the scene's dispatch reports every manifold with another body
// of a physics component after each step; "Collide" sends true once per
// entity when its body starts touching, false once per update in which some
// touching entities went unreported, and false when a touching entity is
// destroyed. "Created" sends true when the component starts.
//
// Every number that reaches Bullet is finite: a setter given one that is
// not keeps the old value and logs one line. The entity never follows its
// body beyond VxPhysicsGuard3D::kLength, nor a kinematic body its entity. Outside an asset entity's
// container the component makes no body: its operations do nothing and its
// getters answer zero.
class VxComponentPhysics3D : public VxComponent, public btMotionState {
public:
    VxComponentPhysics3D();
    ~VxComponentPhysics3D() override;

    void update(float dt) override;
    void init() override;
    void start() override;
    // With a body only: false sets the body's kinematic flag (the entity no
    // longer follows it), true gives back the flags of its type.
    void setEnabled(bool enabled) override;
    void setCompound(VxCompound* compound) override;

    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform& transform) override;

    // A contact with the body of another owner, with the manifold's points
    // (copied); nothing for an owner without a physics component or without
    // points.
    void onContact(const VxBodyOwner* other, const btManifoldPoint* points, std::size_t count);
    // A touching entity is being destroyed.
    void onTouchingEntityDestroyed(VxEntityCc* entity);

    // The entity whose container holds the component (null outside one).
    VxEntityCc* ownerEntity() const { return entity_; }
    btRigidBody* rigidBody() const { return body_; }
    btCollisionShape* collisionShape() const { return shape_; }
    const VxBodyOwner& owner() const { return owner_; }
    // Whether the body is in its world.
    bool isInWorld() const;
    // The world is going while the entity stays: the body leaves it and the
    // touching entities are forgotten (silently).
    void forgetWorld();

    const std::string& type() const { return bodyType_; }
    // A new type: physics on (unless "kNone" while off), and the body
    // enters the world again with that type's settings ("kNone": out).
    void setType(const std::string& type);
    bool isPhysics() const { return physicsEnabled_; }
    // Off: the type becomes "kNone" and the body leaves the world. On: the
    // body is made if there is none (the type stays; "kNone" stays out).
    void setPhysics(bool enabled);

    // "kEnemy", "kPlatform", "kCoin", "kCharacter" or "kNone".
    std::string collisionGroup() const;
    void setCollisionGroup(const std::string& name);
    std::int32_t affectedValue() const { return affectedValue_; }
    std::string affectedAsset() const { return VxAffectedAsset::nameOf(affectedValue_); }
    std::shared_ptr<VxModelAsset> affectedAssetModel() const { return VxAffectedAsset::assetModel(affectedValue_); }
    void setAffectedAsset(const std::string& name);
    void setAffectedAsset(const std::shared_ptr<VxModelAsset>& asset);

    float mass() const { return mass_; }
    // Below 0 gives 0; a dynamic body takes the mass at once.
    void setMass(float mass);
    // The shape settings scripts change; rebuildShape applies them.
    VxShapeSettings& shapeSettings() { return shapeSettings_; }
    void setMesh(const std::string& name) { shapeSettings_.setMesh(name); }
    // A new shape from the settings. None: physics goes off and the body is
    // deleted (after the entity's linkers released their joints).
    void rebuildShape();
    // The body takes the entity's current place (after a script moved it).
    void syncBodyTransform();
    // The body left the physics bounds (the world found it after a step):
    // its joints are released, it goes back to the entity's last place at
    // rest, out of the world, and physics goes off (type "kNone").
    void takeOut();
    void setCreated(bool created);
    void activateBody();
    void clearVelocities();

    btVector3 linearVelocity() const;
    btVector3 angularVelocity() const;
    btVector3 linearFactor() const;
    btVector3 gravity() const;
    float friction() const;
    float restitution() const;
    void setLinearVelocity(const btVector3& velocity);
    void setAngularVelocity(const btVector3& velocity);
    void setLinearFactor(const btVector3& factor);
    void setAngularFactor(const btVector3& factor);
    void setGravity(const btVector3& gravity);
    void setFriction(float friction);
    void setRestitution(float restitution);

    // The entities touching the body, in the order they began touching, with
    // the points of the last manifold reported for each.
    using Touching = std::list<std::pair<VxEntityCc*, std::vector<btManifoldPoint>>>;
    const Touching& touching() const { return touching_; }

private:
    void createBody();
    // Puts the body in the world as its type and physics allow, then lets
    // the entity's linkers follow.
    void addToWorld();
    void enterWorld();
    // The linkers that join the entity (each entity keeps its own list)
    // follow the body in or out of the world.
    void moveLinkers();
    void removeFromWorld();
    void reAdd();
    void releaseLinkers();
    void deleteBody();
    void emit(const char* output, bool value);
    // One line naming the operation when the value is not finite.
    bool refuse(bool finite, const char* what) const;

    VxEntityCc* entity_ = nullptr;
    // The world the body was added to (it outlives the body's stay).
    VxDiscreteDynamicsWorld* bodyWorld_ = nullptr;
    // Set by forgetWorld: the scene is gone.
    bool worldGone_ = false;
    btRigidBody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;
    VxBodyOwner owner_;
    bool initialised_ = false;
    bool physicsEnabled_ = false;
    std::string bodyType_ = "kUnknown";
    std::int32_t affectedValue_ = VxAffectedAsset::kNone;
    VxShapeSettings shapeSettings_;
    float mass_ = 0.0f;
    std::int32_t collisionGroupValue_ = 0;
    // Where each touching entity is in touching_ and whether the last
    // contact dispatch reported it: a contact finds its entity at once, so a
    // body under many others (a floor under a pile) costs the same per
    // contact as a body under one.
    struct TouchingEntry {
        Touching::iterator at;
        bool reported = false;
    };
    Touching touching_;
    std::unordered_map<const VxEntityCc*, TouchingEntry> touchingIndex_;
};
