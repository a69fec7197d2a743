#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxBodyOwner.h"

#include <LinearMath/btMotionState.h>

#include <memory>
#include <string>

class btCollisionShape;
class btRigidBody;
class VxAlwaysVisibleSprite3D;
class VxDiscreteDynamicsWorld;
class VxModelEntityGround;
class VxModelSpriteContainer;

namespace engine {
class GLProgramState;
}

// The entity of a ground model: a flat quad drawn by the ground material
// (node scale 50, so local units are model units) and a static body in the
// scene's world (group 2, mask 5; friction and restitution 0.5): a plane
// through the entity when "Width" and "Length" are both 0, else a box of
// half extents ("Width", 0, "Length"). Every frame the rectangle of the
// ground plane the main camera sees ("borderCorners": smallest and largest
// local x, then z) and the camera's view-projection go to the material,
// which spreads an unbounded ground over that rectangle.
//
// "kNoGround" has no body and stays hidden; "kNoTexture" draws without its
// texture. The body follows "Position" and "Rotation" and is never rebuilt
// (size and type changes only reach the material). The destructor takes the
// body out of the world and frees it before the entity's memory goes.
class VxEntityGroundCc : public VxEntityCc, public btMotionState {
public:
    // Not autoreleased (one reference for the caller).
    VxEntityGroundCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityGroundCc() override;

    // The base update (keyframes), then the border corners from the main
    // camera; without a camera they keep their last values.
    void update(float dt) override;
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;
    void setGlobalZOrder(float globalZOrder) override;

    // The texture model in use (drawn unless the type is "kNoTexture").
    void setTexture(const std::shared_ptr<VxModelSpriteContainer>& texture);
    // Shown unless "kNoGround"; "kNoTexture" drops the texture.
    void applyGroundType(const std::string& type);

    VxAlwaysVisibleSprite3D* sprite() const { return sprite_; }
    engine::GLProgramState* programState() const { return programState_; }
    btRigidBody* body() const { return body_; }
    // Takes the body out of the world, which the ground forgets (a ground
    // that outlives its scene's world).
    void forgetWorld();
    btCollisionShape* shape() const { return shape_; }
    // The last corners and view-projection handed to the material.
    const engine::Vec4& borderCorners() const { return borderCorners_; }
    const engine::Mat4& viewProjection() const { return viewProjection_; }

    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform& transform) override;

    // The distance along a ray beyond which (or behind whose origin) a
    // perspective camera's corner counts as this far, and the bound of the
    // other cameras' distances.
    static constexpr float kPerspectiveReach = 50000.0f;
    static constexpr float kOrthographicReach = 100000.0f;

private:
    void createPhysicsBody();
    void applySize();
    void applyColor();
    void updateBorderCorners();
    std::shared_ptr<VxModelEntityGround> groundModel() const;
    // The type the model holds ("" without a ground model).
    std::string groundType() const;

    VxAlwaysVisibleSprite3D* sprite_ = nullptr;
    engine::GLProgramState* programState_ = nullptr;
    std::shared_ptr<VxModelSpriteContainer> textureModel_;
    btCollisionShape* shape_ = nullptr;
    btRigidBody* body_ = nullptr;
    VxDiscreteDynamicsWorld* world_ = nullptr;
    VxBodyOwner owner_;
    engine::Vec4 borderCorners_;
    engine::Mat4 viewProjection_;
};
