/*
 * Builds a ground from three parts: a material, a quad drawn with it and a static Bullet body,
 * each of which may be absent, so later code checks for null. The constructor makes the material
 * first, then the body, then the sprite, and applies texture and type last because these need the
 * sprite. Afterwards attribute changes go to material uniforms, the node or the body's transform.
 * Each frame, rays through the four screen corners are cut with the ground's plane, and the bounds
 * of the hits go to the material in local units.
 */
#include "scene3d/entities/VxEntityGroundCc.h"

#include "core/VxDataRepair.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/3d/Mesh.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "scene3d/rendering/VxAlwaysVisibleSprite3D.h"
#include "scene3d/rendering/VxMaterial.h"

#include <btBulletDynamicsCommon.h>

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Bullet's usual filter pairs two bodies only when each one's group is in the other's mask. 2 & 5
// is 0, so two bodies with these values never pair with each other.
constexpr int kStaticGroup = 2;
constexpr int kStaticMask = 5;
// A distance along a corner ray this close to 0 counts as 0.
constexpr float kZeroDistance = 1.1920929e-7f;

// The quad of corners (±1, 0, ±1) facing up; the material spreads it.
engine::Mesh* groundMesh()
{
    // Eight floats a vertex: position, normal, texture coordinate. The attribute sizes below (12 +
    // 12 + 8 bytes) and the 8 given to the mesh must change along with this layout.
    const std::vector<float> vertices = {
        -1.0f, 0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 0.0f, 0.0f, // near left
        1.0f,  0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 1.0f, 0.0f, // near right
        -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, // far left
        1.0f,  0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, // far right
    };
    // Both triangles run counterclockwise seen from above, which agrees with the upward normals;
    // swapping two indices would turn a triangle's face down.
    const std::vector<unsigned short> indices = {0, 1, 3, 0, 3, 2};
    const std::vector<engine::MeshVertexAttrib> attribs = {
        {3, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_POSITION, 12},
        {3, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_NORMAL, 12},
        {2, GL_FLOAT, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, 8}};
    return engine::Mesh::create(vertices, 8, indices, attribs);
}

engine::Vec4 colorUniform(const engine::Color4F& color)
{
    // The model's channels run from 0 to 255 although the type holds floats: 51 becomes 0.2.
    return engine::Vec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

} // namespace

VxEntityGroundCc::VxEntityGroundCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene)
{
    // The body will carry the address of owner_, so the way back to this entity is set before the
    // body enters the world.
    owner_.entity = this;
    setScale(kNodeUnitsPerModelUnit);
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();

    programState_ = createMaterial(kMaterialGround, true, false);
    if (programState_ != nullptr) {
        // This reference belongs to the entity and is given back in the destructor, whatever the
        // sprite does with the state.
        programState_->retain();
        programState_->setUniformInt("receiveShadows", 1);
        programState_->setUniformInt("is2dMode", 0);
        programState_->setUniformFloat("incandescence", 0.0f);
        programState_->setUniformFloat("specularIntensity", 0.0f);
        programState_->setUniformFloat("specularHardness", 0.0f);
        // A first value from the model alone; setTexture at the end of the constructor replaces it
        // according to whether an image was really found.
        programState_->setUniformInt("hasTexture", ground && ground->textureSprite() ? 1 : 0);
        applyColor();
        applySize();
        if (ground) {
            programState_->setUniformVec2("textureScale", ground->textureScale());
            programState_->setUniformVec2("textureOffset", ground->textureOffset());
        }
    }

    engine::Mesh* mesh = groundMesh();
    createPhysicsBody();
    sprite_ = VxAlwaysVisibleSprite3D::create();
    if (sprite_ != nullptr) {
        if (mesh != nullptr) {
            mesh->setTransparent(false);
            sprite_->addMesh(mesh);
        }
        sprite_->setBlendFunc(engine::BlendFunc::DISABLE);
        if (programState_ != nullptr) {
            sprite_->setMaterialFromState(programState_);
        }
        sprite_->setGlobalZOrder(getGlobalZOrder());
        sprite_->setLightMask(1);
        // Only what lies below the plane could be in its shadow, and the plane hides that.
        sprite_->setCastsShadows(false);
        addChild(sprite_);
    }
    // Only now is there a sprite to take the image. The type comes after it, since "kNoTexture"
    // drops the texture model that this call has just stored.
    setTexture(ground ? ground->textureSprite() : nullptr);
    applyGroundType(groundType());
}

VxEntityGroundCc::~VxEntityGroundCc()
{
    // The order matters: the world refers to the body and the body to its shape, so each goes
    // before what it refers to.
    forgetWorld();
    delete body_;
    delete shape_;
    if (programState_ != nullptr) {
        programState_->release();
    }
}

void VxEntityGroundCc::forgetWorld()
{
    // A second call finds world_ null and removes nothing, so the destructor may follow an earlier
    // call. The body itself stays allocated until then.
    if (body_ != nullptr && world_ != nullptr) {
        world_->removeRigidBody(body_);
    }
    world_ = nullptr;
}

std::shared_ptr<VxModelEntityGround> VxEntityGroundCc::groundModel() const
{
    // Null when the entity's model is of another class, so callers test the result before they use
    // it.
    return std::dynamic_pointer_cast<VxModelEntityGround>(model());
}

std::string VxEntityGroundCc::groundType() const
{
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();
    return ground ? ground->groundType() : std::string();
}

void VxEntityGroundCc::createPhysicsBody()
{
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();
    VxDiscreteDynamicsWorld* world = scene() != nullptr ? scene()->physicsWorld() : nullptr;
    // Leaving here keeps body_, shape_ and world_ null, which the other methods take as a ground
    // without physics.
    if (!ground || world == nullptr || ground->groundType() == "kNoGround") {
        return;
    }
    // A size Bullet cannot use is mended to the default 0 (with one line):
    // the ground is then the endless plane.
    float width = ground->width();
    float length = ground->length();
    const bool usableWidth = VxPhysicsGuard3D::usable(width, VxPhysicsGuard3D::kLength);
    const bool usableLength = VxPhysicsGuard3D::usable(length, VxPhysicsGuard3D::kLength);
    if (!usableWidth || !usableLength) {
        VxPhysicsGuard3D::logMended(*ground, usableWidth ? "Length" : "Width");
        width = 0.0f;
        length = 0.0f;
    }
    // Bullet takes half extents: "Width" 10 and "Length" 20 give a box 20 by 40 across.
    if (width != 0.0f || length != 0.0f) {
        shape_ = new btBoxShape(btVector3(width, 0.0f, length));
    } else {
        // The plane passes through the body's own origin, so the body's transform alone places and
        // tilts it.
        shape_ = new btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    }
    // Mass 0 makes the body static, hence no inertia. The entity is its motion state: Bullet's
    // constructor calls getWorldTransform at once, so the body starts at the entity's pose.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, this, shape_, btVector3(0.0f, 0.0f, 0.0f));
    info.m_friction = 0.5f;
    info.m_restitution = 0.5f;
    body_ = new btRigidBody(info);
    body_->setUserPointer(&owner_);
    body_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_ = world;
    world_->addRigidBody(body_, kStaticGroup, kStaticMask);
}

// Stores the texture model, then looks for an image unless the model's type is "kNoTexture".
// Without an image the sprite keeps whatever texture it had, and only "hasTexture" 0 tells the
// material. Passing null is allowed.
void VxEntityGroundCc::setTexture(const std::shared_ptr<VxModelSpriteContainer>& texture)
{
    textureModel_ = texture;
    engine::Texture2D* image = nullptr;
    if (textureModel_ && groundType() != "kNoTexture") {
        image = textureModel_->textureAt(0);
        if (sprite_ != nullptr && image != nullptr) {
            sprite_->setTexture(image);
        }
        if (image == nullptr && model()) {
            VxDataRepair::report("VxEntityGroundCc", *model(), "Texture", textureModel_->missingImageText());
        }
    } else if (!textureModel_ && groundType() != "kNoTexture") {
        // No texture model is not an error in itself: a report is made only when the ground model
        // has a text about a missing one.
        const std::shared_ptr<VxModelEntityGround> ground = groundModel();
        const std::string missing = ground ? ground->missingTextureText() : std::string();
        if (!missing.empty()) {
            VxDataRepair::report("VxEntityGroundCc", *ground, "Texture", missing);
        }
    }
    if (programState_ != nullptr) {
        programState_->setUniformInt("hasTexture", image != nullptr ? 1 : 0);
    }
}

// Decides visibility from the type given, while setTexture reads the type from the model, so
// callers should pass the model's current type. "kNoGround" returns early and leaves the texture
// as it is.
void VxEntityGroundCc::applyGroundType(const std::string& type)
{
    if (type == "kNoGround") {
        setVisible(false);
        return;
    }
    // A hidden model stays hidden.
    const std::shared_ptr<VxModelEntity> entityModel = model();
    setVisible(!entityModel || !entityModel->hidden());
    if (type == "kNoTexture") {
        setTexture(nullptr);
    }
}

void VxEntityGroundCc::setGlobalZOrder(float globalZOrder)
{
    VxEntityCc::setGlobalZOrder(globalZOrder);
    if (sprite_ != nullptr) {
        sprite_->setGlobalZOrder(globalZOrder);
    }
}

void VxEntityGroundCc::applySize()
{
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();
    if (programState_ != nullptr && ground) {
        programState_->setUniformVec2("size", engine::Vec2(ground->width(), ground->length()));
    }
}

void VxEntityGroundCc::applyColor()
{
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();
    if (programState_ != nullptr && ground) {
        programState_->setUniformVec4("diffuseColor", colorUniform(ground->color()));
    }
}

void VxEntityGroundCc::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change)
{
    VxEntityCc::attributeChanged(attribute, change);
    const std::shared_ptr<VxModelEntityGround> ground = groundModel();
    if (attribute == nullptr || !ground) {
        return;
    }
    const std::string& name = attribute->name();
    if (name == "Position" || name == "Rotation") {
        // A static body is not moved by the simulation, so its transform is set by hand, from the
        // same call that getWorldTransform uses.
        if (body_ != nullptr) {
            btTransform transform;
            physicsTransform(transform, false);
            body_->setWorldTransform(transform);
        }
    } else if (name == "Scale") {
        // The quad's local units stay model units.
        setScale(kNodeUnitsPerModelUnit);
    } else if (name == "Texture Scale") {
        if (programState_ != nullptr) {
            programState_->setUniformVec2("textureScale", ground->textureScale());
        }
    } else if (name == "Texture Offset") {
        if (programState_ != nullptr) {
            programState_->setUniformVec2("textureOffset", ground->textureOffset());
        }
    } else if (name == "Infinite" || name == "Length" || name == "Width") {
        applySize();
    } else if (name == "Color") {
        applyColor();
    } else if (name == "Hidden") {
        // This runs after the base class has handled the change, so a "kNoGround" ground ends up
        // hidden even when "Hidden" is switched off.
        if (ground->groundType() == "kNoGround") {
            setVisible(false);
        }
    }
}

void VxEntityGroundCc::update(float dt)
{
    VxEntityCc::update(dt);
    if (isAnimated()) {
        // Keyframes set the model's scale; the quad's local units stay model units.
        setScale(kNodeUnitsPerModelUnit);
    }
    // Comes after the base update and the scale reset, because the corners are computed from the
    // node's transform of this frame.
    updateBorderCorners();
}

// Sends a ray through each screen corner, finds where it meets the ground's plane, takes that
// point into local space and keeps the smallest and largest x and z. The result is an axis-aligned
// rectangle in the ground's own space, so it may cover more than the camera sees.
void VxEntityGroundCc::updateBorderCorners()
{
    VxEntityCameraCc* cameraEntity = scene() != nullptr ? scene()->camera() : nullptr;
    if (cameraEntity == nullptr || cameraEntity->camera() == nullptr) {
        return;
    }
    const bool perspective = cameraEntity->projectionMode() == VxEntityCameraCc::kPerspective;
    const engine::Mat4 toWorld = getNodeToWorldTransform();
    // The local up axis is turned into the world, so a tilted ground is cut along its real plane
    // and not a level one.
    const engine::Plane plane(toWorld.transformVector(engine::Vec3(0.0f, 1.0f, 0.0f)), toWorld.getTranslation());
    const engine::Mat4 toLocal = toWorld.getInversed();
    static const std::array<engine::Vec2, 4> kCorners = {{{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}};
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float back = std::numeric_limits<float>::max();
    float front = std::numeric_limits<float>::lowest();
    for (const engine::Vec2& corner : kCorners) {
        const engine::Ray ray = cameraEntity->screenPointRay(corner);
        float t = ray.dist(plane);
        // A distance that is not finite becomes 0 here. The perspective branch then stretches it
        // to its full reach, while other cameras keep the ray's origin.
        if (!std::isfinite(t) || std::fabs(t) < kZeroDistance) {
            t = 0.0f;
        }
        if (perspective) {
            // A corner above the horizon meets the plane behind the camera: t = -30 becomes 50000,
            // which carries the rectangle far out towards the horizon instead of backwards.
            if (t > kPerspectiveReach || t <= 0.0f) {
                t = kPerspectiveReach;
            }
        } else {
            // Parallel rays may start on either side of the plane, so a negative distance is a
            // real hit: -30 stays, -200000 becomes -100000.
            t = std::clamp(t, -kOrthographicReach, kOrthographicReach);
        }
        const engine::Vec3 local = toLocal.transformPoint(ray._origin + ray._direction * t);
        left = std::min(left, local.x);
        right = std::max(right, local.x);
        back = std::min(back, local.z);
        front = std::max(front, local.z);
    }
    // Hits at local (x, z) of (-3, -8), (-2, 2), (3, -8) and (2, 2) give (-3, 3, -8, 2).
    const engine::Vec4 corners(left, right, back, front);
    // A camera whose matrices cannot be inverted keeps the last corners.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(back) || !std::isfinite(front)) {
        return;
    }
    borderCorners_ = corners;
    viewProjection_ = cameraEntity->camera()->getViewProjectionMatrix();
    if (programState_ != nullptr) {
        programState_->setUniformVec4("borderCorners", borderCorners_);
        programState_->setUniformMat4("viewProjectionMatrix", viewProjection_);
    }
}

void VxEntityGroundCc::getWorldTransform(btTransform& transform) const
{
    physicsTransform(transform, false);
}

void VxEntityGroundCc::setWorldTransform(const btTransform& transform)
{
    const btVector3& origin = transform.getOrigin();
    // Bullet works in model units, the node in units 50 times smaller: (1, 2, 3) becomes (50, 100,
    // 150). Bullet's own synchronisation skips static bodies, so stepping the world does not move
    // the ground through here.
    setPosition3D(engine::Vec3(origin.x(), origin.y(), origin.z()) * kNodeUnitsPerModelUnit);
    const btQuaternion rotation = transform.getRotation();
    setRotationQuat(engine::Quaternion(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
}
