#pragma once

#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityFactory.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class btCollisionShape;
class btRigidBody;

namespace engine {
class Ray;
}

// Entity kinds for scene tests, filling every row of the entity table while
// an instance of VxTestEntityKinds lives (each row gets its kind back after):
// the asset row makes a VxTestContainerEntity, every other row but the
// camera's and the sun's (the player's own camera entity and sun) a
// VxTestEntity.
//
// What the entities do goes to testEntityLog() as "<event>:<model name>":
// "init" (initEntity), "start" (a container's timer component started, see
// below), "update" and "destroy". An entity whose model name begins with
// "static" or "dynamic" owns a Bullet body of that kind (a unit sphere of
// mass 1 when dynamic), which it puts into its scene's world in initEntity
// and takes out when destroyed.
//
// Timer components of containers run as VxTestLoggingComponent, which logs
// "start:<model name of its container's entity>" when started.
std::vector<std::string>& testEntityLog();

// What every test kind does and logs, whatever entity class it extends.
class VxTestEntityBehaviour {
public:
    explicit VxTestEntityBehaviour(VxEntityCc& entity);
    VxTestEntityBehaviour(const VxTestEntityBehaviour&) = delete;
    VxTestEntityBehaviour& operator=(const VxTestEntityBehaviour&) = delete;

    void destroyed(VxEntityCc& entity);
    void initialised(VxEntityCc& entity);
    void updated(VxEntityCc& entity);

    int initCount() const { return initCount_; }
    btRigidBody* body() const { return body_; }

private:
    int initCount_ = 0;
    btCollisionShape* shape_ = nullptr;
    btRigidBody* body_ = nullptr;
    bool inWorld_ = false;
};

// A test kind on the entity class Base (its own work done first).
template <typename Base>
class VxTestEntityOf : public Base {
public:
    template <typename Model>
    VxTestEntityOf(const std::shared_ptr<Model>& model, VxScreenScene3D* scene) : Base(model, scene), test_(*this)
    {
    }
    ~VxTestEntityOf() override { test_.destroyed(*this); }

    void initEntity() override
    {
        Base::initEntity();
        test_.initialised(*this);
    }
    void update(float dt) override
    {
        Base::update(dt);
        test_.updated(*this);
    }

    int initCount() const { return test_.initCount(); }
    btRigidBody* body() const { return test_.body(); }

private:
    VxTestEntityBehaviour test_;
};

using VxTestEntity = VxTestEntityOf<VxEntityCc>;
// The player's own asset entity (components built from its asset model,
// initialised with the entity), as a test kind.
using VxTestAssetEntity = VxTestEntityOf<VxEntityAssetCc>;

// The asset row's kind: the player's own asset entity, logging, that also
// shows a cube of side 1 (model units) around its world position to rays.
class VxTestContainerEntity : public VxTestAssetEntity {
public:
    VxTestContainerEntity(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene);

    bool intersectsRay(const engine::Ray& ray, float* distance) const override;
};

class VxTestEntityKinds {
public:
    VxTestEntityKinds();
    // Puts back the rows as they were.
    ~VxTestEntityKinds();
    VxTestEntityKinds(const VxTestEntityKinds&) = delete;
    VxTestEntityKinds& operator=(const VxTestEntityKinds&) = delete;

private:
    std::vector<std::pair<std::uint32_t, VxEntityCreator>> saved_;
};
