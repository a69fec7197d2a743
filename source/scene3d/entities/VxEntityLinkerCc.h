#pragma once

#include "scene3d/entities/VxEntityCc.h"

#include <LinearMath/btVector3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class btDynamicsWorld;
class btHingeConstraint;
class btRigidBody;
class btTypedConstraint;
class VxComponentPhysics3D;
class VxModelEntityAsset;
class VxModelEntityLinker;

// A joint between the rigid bodies of two entities, anchored at the
// linker's own position (model units, which are physics units): "kPoint" (a
// ball joint), "kHinge" (about the hinge axis in world space, with an
// optional motor) or "kFixed" (every axis locked). Point and hinge joints
// keep the two bodies from colliding with each other; a fixed one does not.
//
// The anchor and the axis are in world space, as scripts read and write
// them. A linker of a level section takes its model's anchor and axis where
// the section is laid, as the section's entities take their positions: its
// joint holds where the laying puts them (moved, and turned with a laying
// that turns its section). A linker of the scene takes them as they are.
//
// The scene hands it its two entities when all three join in the same frame
// and builds the joint after their bodies exist. Scripts may change the
// type, the anchor and the axis, and build again. A dying linked entity
// leaves the linker and its partner's list of linked entities; when its
// body goes with it (or the joint held it), the joint is released and the
// linker flagged removed, as when its body's component ends, whether the
// joint was built or waited for a body.
class VxEntityLinkerCc : public VxEntityCc {
public:
    VxEntityLinkerCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityLinkerCc() override;

    // Stores the two entities and listens for their end.
    void setEntities(VxEntityCc* entityA, VxEntityCc* entityB);
    // As the scene links a joining linker: stores the two entities and lists
    // each as linked to the other.
    void link(VxEntityCc* entityA, VxEntityCc* entityB);
    // Puts the model's anchor and axis where the level section the linker
    // is laid with lies: the node transform of the section's laying (node
    // units). Called once, as the scene builds the linker from its model.
    void applyLaying(const engine::Mat4& laying);
    VxEntityCc* entityA() const { return entityA_; }
    VxEntityCc* entityB() const { return entityB_; }
    // The entities the built joint joins, else the stored ones.
    VxEntityCc* joinedA() const { return attachedA_ != nullptr ? attachedA_ : entityA_; }
    VxEntityCc* joinedB() const { return attachedB_ != nullptr ? attachedB_ : entityB_; }

    // Builds the joint.
    void initEntity() override;
    // Replaces the joint by a new one of the current settings. No joint
    // without both entities and their bodies, for a body that is not in the
    // world (refused past its bound of moving bodies, or physics off; one
    // line, once per linker; the joint waits for it, see followBodies), for
    // a type other than the three, for a hinge axis that is zero or not
    // finite (one line), or for a position or axis beyond the physics bounds
    // (one line of VxPhysicsGuard3D). The hinge turns about the axis's
    // direction.
    void buildJoint();
    // A body it joins entered or left the world: a joint holding a body that
    // is out is built again (it lets go and waits), and one that waited for
    // its bodies is built once both are in.
    void followBodies();
    // Releases the joint and forgets both entities (each leaves the other's
    // list of linked entities).
    void detach();
    btTypedConstraint* constraint() const { return constraint_; }

    // The linkers of the entity's scene that join the entity (built joint
    // or stored entities), in the scene's order of entities. Found in the
    // entity's own list of linkers: the work grows with the entity's
    // linkers, not with the scene.
    static std::vector<VxEntityLinkerCc*> linkersOf(const VxEntityCc* entity);
    // For the line of a linker model that makes no joint: each of its
    // "Entity A" and "Entity B" that names no entity, or names one that
    // `found` misses, as `"Entity B" <id> "<name>" ` + `absent`, joined by
    // "; ".
    static std::string missingEnds(const VxModelEntityLinker& model,
                                   const std::function<bool(const std::shared_ptr<VxModelEntityAsset>&)>& found,
                                   const std::string& absent);

    // In view while an entity it joins is: a linker shows nothing itself,
    // and the joint of a retiring section stays as long as what it holds
    // can be seen.
    bool isVisibleFromCamera(const engine::Camera* camera) const override;

    // The hinge's motor; nothing (and 0, false) without a hinge joint. A
    // velocity beyond 1e6 rad/s or an impulse beyond 1e12 N s is refused.
    void enableMotor(bool enabled);
    bool isMotorEnabled() const;
    float motorVelocity() const;
    void setMotorVelocity(float velocity);
    float maxMotorImpulse() const;
    void setMaxMotorImpulse(float impulse);

    // The settings scripts write; they take effect at the next build. The
    // position and axis are in world space (model units).
    std::string type;
    btVector3 position{0.0f, 0.0f, 0.0f};
    btVector3 hingeAxis{0.0f, 0.0f, 0.0f};

private:
    void forget(VxEntityCc* entity);
    // Keeps the linker in the list of linkers of each entity it stores or
    // its joint holds, and takes it out of the others.
    void keepWithEntities();
    void releaseConstraint();
    // Sets a finite value within the bound on the hinge joint (one line for
    // another value).
    void setHingeValue(float value, float bound, const char* what, void (btHingeConstraint::*setter)(btScalar));
    btRigidBody* bodyOf(VxEntityCc* entity) const;
    // Tells once that the body is not in the world.
    void logOutOfWorld(const VxComponentPhysics3D& physics);

    VxEntityCc* entityA_ = nullptr;
    VxEntityCc* entityB_ = nullptr;
    btTypedConstraint* constraint_ = nullptr;
    // The world the joint was added to.
    btDynamicsWorld* constraintWorld_ = nullptr;
    VxEntityCc* attachedA_ = nullptr;
    VxEntityCc* attachedB_ = nullptr;
    bool toldOutOfWorld_ = false;
    // The last build found a body of a physics component out of the world.
    bool waitsForBodies_ = false;
    // The entities whose list of linkers holds this one.
    std::vector<VxEntityCc*> keptBy_;
};
