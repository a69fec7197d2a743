#pragma once

// Scenes with rigid bodies and sensors: asset entity models whose assets
// carry physics and collision component models, run in a real 3D scene as
// asset entities (the other kinds are the test kinds). What the components send
// on "Collide" is recorded as "<entity name> <0|1>".

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "components/VxComponentFactory.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/MeshData.h"
#include "engine/3d/MeshDatas.h"
#include "engine/3d/Sprite3DCache.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxScene3DFixture.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A mesh model whose triangle list the sprite cache answers: the positions
// of the indices, in order.
class CachedMesh {
public:
    CachedMesh(const std::vector<engine::Vec3>& positions, const std::vector<unsigned short>& indices)
        : model_(makeModel<VxModelMesh>("Mesh"))
    {
        model_->setId(900 + ++count_);
        auto* data = new engine::Sprite3DData();
        data->meshDatas = new engine::MeshDatas();
        auto* mesh = new engine::MeshData();
        for (const engine::Vec3& position : positions) {
            mesh->vertex.insert(mesh->vertex.end(), {position.x, position.y, position.z});
        }
        mesh->attribs = {{3, 0, 0, 12}};
        mesh->subMeshIndices = {indices};
        data->meshDatas->meshDatas.push_back(mesh);
        engine::Sprite3DCache::getInstance()->addSprite3DData(model_->filePath(), data);
    }
    ~CachedMesh() { engine::Sprite3DCache::getInstance()->removeAllSprite3DData(); }

    const std::shared_ptr<VxModelMesh>& model() const { return model_; }

private:
    std::shared_ptr<VxModelMesh> model_;
    static inline int count_ = 0;
};

// A static box in a world whose owner record names a node or an entity (as
// the ground and level path shapes hold theirs), out of the world when it
// goes.
class StandInObject {
public:
    StandInObject(VxDiscreteDynamicsWorld* world, VxBodyOwner owner, const btVector3& at,
                  const btVector3& halfSize = btVector3(0.5f, 0.5f, 0.5f), int group = 2, int mask = 7)
        : world_(world), owner_(owner), shape_(halfSize)
    {
        object_.setCollisionShape(&shape_);
        object_.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object_.setUserPointer(&owner_);
        world_->addCollisionObject(&object_, group, mask);
    }
    ~StandInObject() { world_->removeCollisionObject(&object_); }
    StandInObject(const StandInObject&) = delete;
    StandInObject& operator=(const StandInObject&) = delete;

private:
    VxDiscreteDynamicsWorld* world_;
    VxBodyOwner owner_;
    btBoxShape shape_;
    btCollisionObject object_;
};

class VxPhysicsFixture : public VxScene3DFixture {
protected:
    void SetUp() override
    {
        VxScene3DFixture::SetUp();
        collided().clear();
        onHeard() = nullptr;
        setComponentCreator(VxModelComponentTimer::staticTypeHash(), createListener);
        setEntityCreator(VxModelEntityAsset::staticTypeHash(),
                         [](const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene) -> VxEntityCc* {
                             auto* entity = new VxEntityAssetCc(modelCast<VxModelEntityAsset>(model), scene);
                             entity->setPhysicsWorld(scene->physicsWorld());
                             return entity;
                         });
    }

    // A scene model without gravity: bodies stay where they are put.
    std::shared_ptr<VxModelScene> stillScene(const std::string& name = "")
    {
        std::shared_ptr<VxModelScene> model = sceneModel(name);
        setVec3(model, "Gravity", engine::Vec3(0.0f, 0.0f, 0.0f));
        return model;
    }

    // What the listeners heard, in order.
    static std::vector<std::string>& collided()
    {
        static std::vector<std::string> heard;
        return heard;
    }

    // Called after each line a listener records.
    static std::function<void(const std::string&)>& onHeard()
    {
        static std::function<void(const std::string&)> reaction;
        return reaction;
    }

    // What the listeners of the entity heard.
    static std::vector<std::string> heard(const std::string& entity)
    {
        std::vector<std::string> found;
        for (const std::string& line : collided()) {
            if (line.rfind(entity + " ", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    static void setText(const std::shared_ptr<VxModel>& model, const std::string& name, const std::string& text)
    {
        static_cast<VxAttributeString*>(model->attribute(name))->setValue(text, true);
    }
    static void setVec3(const std::shared_ptr<VxModel>& model, const std::string& name, const engine::Vec3& value)
    {
        static_cast<VxAttributeVector3D*>(model->attribute(name))->setValue(value, true);
    }
    static void setFloat(const std::shared_ptr<VxModel>& model, const std::string& name, float value)
    {
        static_cast<VxAttributeFloat*>(model->attribute(name))->setValue(value, true);
    }
    static void setBool(const std::shared_ptr<VxModel>& model, const std::string& name, bool value)
    {
        static_cast<VxAttributeBool*>(model->attribute(name))->setValue(value, true);
    }

    // An asset entity model at the position (model units) whose asset has a
    // physics component of the type with a box of the half size, and a
    // listener of its "Collide".
    std::shared_ptr<VxModelEntityAsset> body(const std::shared_ptr<VxModel>& parent, const std::string& name,
                                             const std::string& type, const engine::Vec3& position,
                                             const engine::Vec3& halfSize = engine::Vec3(0.5f, 0.5f, 0.5f))
    {
        std::shared_ptr<VxModelEntityAsset> entity = assetEntity(parent, name);
        entity->setPosition(position);
        auto physics = shaped<VxModelComponentPhysics3D>(entity, name + " physics", halfSize, "kAll");
        setText(physics, "Object Type", type);
        return entity;
    }

    // A sensor of the half size on a new asset entity model at the position.
    std::shared_ptr<VxModelEntityAsset> sensor(const std::shared_ptr<VxModel>& parent, const std::string& name,
                                               const std::string& affected, const engine::Vec3& position,
                                               const engine::Vec3& halfSize = engine::Vec3(0.5f, 0.5f, 0.5f))
    {
        std::shared_ptr<VxModelEntityAsset> entity = assetEntity(parent, name);
        entity->setPosition(position);
        auto collision = shaped<VxModelComponentCollision>(entity, name + " sensor", halfSize, affected);
        setBool(collision, "Enabled", true);
        return entity;
    }

    // A component model of a box of the half size on the entity's asset,
    // heard by the entity's listener.
    template <typename Model>
    static std::shared_ptr<Model> shaped(const std::shared_ptr<VxModelEntityAsset>& entity, const std::string& name,
                                         const engine::Vec3& halfSize, const std::string& affected)
    {
        auto component = makeModel<Model>(name);
        setText(component, "Collision Shape", "kCubeShape");
        setVec3(component, "Scale", halfSize);
        setText(component, "Affected Asset", affected);
        entity->asset()->addChild(component, true);
        listen(entity, component);
        return component;
    }

    static std::shared_ptr<VxModelComponentPhysics3D> physicsModel(const std::shared_ptr<VxModelEntityAsset>& entity)
    {
        for (const std::shared_ptr<VxModel>& child : entity->asset()->children()) {
            if (auto found = modelCast<VxModelComponentPhysics3D>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename Kind>
    static Kind* componentOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& entityModel)
    {
        return componentOf<Kind>(entityOf(scene, entityModel));
    }
    template <typename Kind>
    static Kind* componentOf(VxEntityCc* entity)
    {
        auto* container = dynamic_cast<VxCompound*>(entity);
        if (container == nullptr) {
            return nullptr;
        }
        for (VxComponent* component : container->components()) {
            if (auto* found = dynamic_cast<Kind*>(component)) {
                return found;
            }
        }
        return nullptr;
    }
    static VxComponentPhysics3D* physicsOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        return componentOf<VxComponentPhysics3D>(scene, model);
    }
    static VxComponentCollision* sensorOf(const VxScreenScene3D* scene, const std::shared_ptr<VxModel>& model)
    {
        return componentOf<VxComponentCollision>(scene, model);
    }

    // The group and mask the object entered its world with.
    static std::pair<int, int> groupAndMask(const btCollisionObject* object)
    {
        const btBroadphaseProxy* proxy = object != nullptr ? object->getBroadphaseHandle() : nullptr;
        return proxy != nullptr ? std::make_pair(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask)
                                : std::make_pair(-1, -1);
    }

    static void run(VxScreenScene3D* scene, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            scene->update(VxScreenScene3D::kFixedStep);
        }
    }

private:
    // Gives the entity's timer (every test asset has one) an input that
    // hears the component's "Collide".
    static void listen(const std::shared_ptr<VxModelEntityAsset>& entity, const std::shared_ptr<VxModel>& component)
    {
        for (const std::shared_ptr<VxModel>& child : entity->asset()->children()) {
            if (modelCast<VxModelComponentTimer>(child)) {
                auto* heard = new VxAttributeBool("Heard", child.get());
                heard->setConnectionType(kConnectionInput, true);
                component->attribute("Collide")->connect(heard, true);
            }
        }
    }

    class Listener : public VxComponent {
    public:
        void receiveBool(VxComponent*, VxBaseAttribute*, bool value) override
        {
            const auto* entity = dynamic_cast<const VxEntityCc*>(compound());
            const std::string line =
                (entity != nullptr ? entity->model()->name() : std::string()) + (value ? " 1" : " 0");
            collided().push_back(line);
            if (onHeard()) {
                onHeard()(line);
            }
        }
    };

    static VxComponent* createListener(const std::shared_ptr<VxModelComponent>&) { return new Listener(); }
};
