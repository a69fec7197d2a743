#pragma once

#include "components/VxCompound.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/entities/VxEntityFactory.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class btCollisionShape;
class btRigidBody;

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

class VxTestEntity : public VxEntityCc {
public:
    VxTestEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxTestEntity() override;

    void initEntity() override;
    void update(float dt) override;

    int initCount() const { return initCount_; }
    btRigidBody* body() const { return body_; }

private:
    int initCount_ = 0;
    btCollisionShape* shape_ = nullptr;
    btRigidBody* body_ = nullptr;
    bool inWorld_ = false;
};

// An entity that holds components (built from its asset model's component
// children), as an asset entity does: initEntity initialises them and
// update updates them.
class VxTestContainerEntity : public VxTestEntity, public VxCompound {
public:
    VxTestContainerEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);

    void initEntity() override;
    void update(float dt) override;

    VxScreenScene3D* scene() const override { return VxTestEntity::scene(); }
    bool isScenePaused() const override;
    // Shows a cube of side 1 (model units) around its world position.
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
