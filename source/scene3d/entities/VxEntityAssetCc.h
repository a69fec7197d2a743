#pragma once

#include "components/VxCompound.h"
#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/math/Vec2.h"
#include "scene3d/entities/VxEntityCc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxBaseModelObject;
class VxComponentAnimation3D;
class VxDiscreteDynamicsWorld;
class VxModelEntityAsset;

namespace engine {
class Ray;
}

// The entity that places one game asset in a 3D scene: an entity node and
// the component container built from the asset its model names ("Asset").
// Its look and behaviour come from those components; it lists its 3D model
// components (for the shadow pass and depth ordering), knows the physics
// world its bodies go into, and answers ray and box queries in model units.
//
// The interface variant stands for a 2D interface object (an entity proxy)
// on an interface screen: built from the object's first asset-entity child,
// placed by the object's "Position", "Rotation", "Scale" and "Z Depth", and
// following the object's animation of its current state on top of whatever
// other code did to the node.
//
// Teardown: the container is marked tearing down first, then the destroy
// listeners run, then the components go (with the container part), then the
// entity part.
class VxEntityAssetCc : public VxEntityCc, public VxCompound {
public:
    // Not autoreleased (one reference for the caller). An empty "Asset"
    // gives an empty container. The twin is of the class "Entity".
    VxEntityAssetCc(const std::shared_ptr<VxModelEntityAsset>& model, VxScreenScene3D* scene);
    // The interface variant (scene null on interface screens).
    VxEntityAssetCc(const std::shared_ptr<VxBaseModelObject>& object, VxScreenScene3D* scene);
    ~VxEntityAssetCc() override;

    VxDiscreteDynamicsWorld* physicsWorld() const { return physicsWorld_; }
    void setPhysicsWorld(VxDiscreteDynamicsWorld* world) { physicsWorld_ = world; }

    // The components whose model is exactly a 3D model component model, in
    // container order (owned by the container).
    const std::vector<VxComponent*>& modelComponents() const { return modelComponents_; }

    // The container's owner operations: this entity, its scene, its model.
    VxEntityAssetCc* entity() const override;
    VxEntityCc* entityNode() const override { return const_cast<VxEntityAssetCc*>(this); }
    VxScreenScene3D* scene() const override { return VxEntityCc::scene(); }
    std::shared_ptr<VxModelEntityAsset> entityModel() const override;
    bool isScenePaused() const override;
    // Components scripts add count toward the scene's budget.
    VxCompound* budgetOwner() const override;

    // Only without a scene or in a 2D-only scene ("Essential Mode" and "2D
    // Mode"): the node takes the order and the components are stacked just
    // above it (see VxCompound::orderGlobalDepth). Elsewhere nothing happens.
    void setGlobalZOrder(float globalZOrder) override;
    // In the scene's shadow-map pass the sprites of 3D models that cast no
    // shadow or blend stay out of it; they are visible again afterwards.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;
    // Keyframes, components, then the interface object's animation.
    void update(float dt) override;
    void initEntity() override;

    // A component added at run time takes the entity's global Z order as its
    // depth; a 3D model joins modelComponents.
    VxComponent* addComponent(const std::string& kind, const std::string& name) override;
    // A 3D model leaves modelComponents (a second removal finds nothing).
    void removeComponent(VxComponent* component) override;

    // The components that are 3D model components, in container order.
    std::vector<VxComponentAnimation3D*> animation3DComponents() const;
    // On: every 3D model receives shadows as its own setting says; off: none
    // does (its setting kept).
    void setShadowsEnabled(bool enabled);

    // Whether the ray meets the world box of a 3D model or 2D animation
    // component; distance = the nearest such hit (the largest float without).
    bool intersectsRay(const engine::Ray& ray, float* distance) const override;
    // Joins the entity to its scene at once while it waits for the next
    // frame; nothing without a scene.
    void forceInit();

    // Boxes in model units: the merge of the 3D model and 2D animation
    // components' boxes in the entity's space (empty without any), moved by
    // the entity's own transform, then by every ancestor's.
    engine::AABB localAABB() const;
    engine::AABB transformedAABB() const;
    engine::OBB transformedOBB() const;
    engine::AABB worldAABB() const;
    engine::OBB worldOBB() const;

    // Whether this is the interface variant (an entity of an interface screen).
    bool isInterfaceEntity() const { return objectModel_ != nullptr; }

    // Restarts the interface object's animation in another state.
    void setObjectState(std::int32_t state);
    std::int32_t objectState() const { return objectState_; }

    // Lets interface screens build their entity proxies: the interface
    // variant, autoreleased, camera mask 4, its components initialised and
    // started; a proxy is gone once its entity is flagged removed.
    static void registerEntityProxies();

private:
    // The interface object's placement without its animation offsets.
    struct ObjectPose {
        engine::Vec2 position;
        float rotation = 0.0f;
        engine::Vec2 scale;
    };

    void collectModelComponents();
    ObjectPose objectBase() const;
    void animateObject(float dt);
    void setObjectScale(const engine::Vec2& scale);

    VxDiscreteDynamicsWorld* physicsWorld_ = nullptr;
    std::vector<VxComponent*> modelComponents_;
    std::shared_ptr<VxBaseModelObject> objectModel_;
    std::int32_t objectState_ = 0;
    float objectTime_ = 0.0f;
    engine::Vec2 lastObjectPosition_;
    float lastObjectRotation_ = 0.0f;
    engine::Vec2 lastObjectScale_;
};
