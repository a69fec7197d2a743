#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <js/TypeDecls.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VxAddedComponents;
class VxBaseAttribute;
class VxComponent;
class VxEntityAssetCc;
class VxEntityCc;
class VxModel;
class VxModelComponent;
class VxModelEntityAsset;
class VxScreenScene3D;

// The running components of one 3D asset entity or of the 3D scene itself,
// built from the component models of a compound model (an asset, the scene),
// and the routing of their signals: a value sent from an output port reaches
// at once, depth first and in link order, the components of this container
// that registered the linked input ports. Signals never leave the container.
//
// The owner (the entity or the scene) derives from it and answers, through
// the overridable owner operations, which entity or scene it is, the model
// whose per-instance overrides its components see and whether its scene is
// paused. The defaults answer no entity, no scene, not paused.
class VxCompound {
public:
    // How many emits may nest in one container before a delivery is dropped
    // (a cycle of links would otherwise never end).
    static constexpr int kMaxEmitDepth = 64;

    // Builds a component for every component model among the model's
    // children (and their component children).
    explicit VxCompound(std::shared_ptr<VxModel> model);
    // Deletes every component in list order.
    virtual ~VxCompound();
    VxCompound(const VxCompound&) = delete;
    VxCompound& operator=(const VxCompound&) = delete;

    // Builds, attaches and lists the component of a component model, then
    // those of its component children, depth first; the model's component
    // (null when its class has no kind).
    VxComponent* addComponentModel(std::shared_ptr<VxModelComponent> model);
    // A component made at run time from a new, unregistered model of the
    // kind "Animation", "3D Model" or "If Collide" with the name; it is
    // initialised, started and enabled. Null for any other kind, and null
    // (with a line a second at most) past the bounds of VxAddedComponents:
    // the container's share, the budget of its scene.
    virtual VxComponent* addComponent(const std::string& kind, const std::string& name);
    // Flags a component of this container for deletion at the next update.
    // The physics component stays; a component of another container is
    // ignored.
    virtual void removeComponent(VxComponent* component);

    void initComponents();
    // Starts every component in list order, the physics component last.
    void startComponents();
    // Deletes the flagged components, then updates the others.
    void update(float dt);
    // Gives the components their drawing depths: ordered by their global
    // depth (ties keep list order), the first at depth + 0.0001 and each next
    // 0.0001 above the depth the previous one took.
    void orderGlobalDepth(float depth);

    // Maps an input port to its receiving component; the first registration
    // of a port stays.
    void registerInput(VxBaseAttribute* input, VxComponent* component);

    void emitBool(VxComponent* sender, VxBaseAttribute* output, bool value);
    void emitFloat(VxComponent* sender, VxBaseAttribute* output, float value);
    void emitVec2(VxComponent* sender, VxBaseAttribute* output, const engine::Vec2& value);
    void emitVec3(VxComponent* sender, VxBaseAttribute* output, const engine::Vec3& value);
    void emitComponent(VxComponent* sender, VxBaseAttribute* output, VxComponent* value);
    void emitEntity(VxComponent* sender, VxBaseAttribute* output, VxEntityCc* value);
    void emitValue(VxComponent* sender, VxBaseAttribute* output, JS::HandleValue value);

    // The first component whose model's name is the text exactly.
    VxComponent* component(const std::string& name) const;
    // The first component of the model.
    VxComponent* componentForModel(const std::shared_ptr<VxModel>& model) const;
    // The first component whose model is exactly a 3D physics model.
    VxComponent* physics3DComponent() const;
    // The component registered for an input port, or null.
    VxComponent* receiverOf(const VxBaseAttribute* input) const;

    const std::shared_ptr<VxModel>& model() const { return model_; }
    const std::vector<VxComponent*>& components() const { return components_; }
    // The components that addComponent made and that are not deleted yet.
    std::size_t addedComponents() const { return added_; }
    // The budget of added components this container's scene shares: the
    // scene's container makes it on first use.
    const std::shared_ptr<VxAddedComponents>& addedComponentBudget();

    // The owner: the asset entity (null for the scene's container), the
    // scene when this is the scene's own container, and the scene the
    // container belongs to.
    virtual VxEntityAssetCc* entity() const;
    // The owning entity as an entity node (its visibility, its twin); null
    // when the owner is no entity.
    virtual VxEntityCc* entityNode() const;
    virtual VxScreenScene3D* asScene() const;
    virtual VxScreenScene3D* scene() const;
    // The asset entity's model, whose per-instance overrides the components
    // see; empty for the scene's container.
    virtual std::shared_ptr<VxModelEntityAsset> entityModel() const;
    // Whether the scene the container belongs to is paused: every emit tests
    // it first.
    virtual bool isScenePaused() const;
    // The container whose budget of added components this one shares (its
    // scene's); null keeps a budget of its own.
    virtual VxCompound* budgetOwner() const { return nullptr; }
    // True once the owner has begun to tear down (set first thing in its
    // destructor): calls out of a component, such as a script's "onRemove",
    // must not reach the half-destroyed owner.
    bool isTearingDown() const { return tearingDown_; }
    // The program ends with the owner in place: the owner is marked as
    // tearing down, as its destructor does first, and each component tells
    // its removal (VxComponent::tellRemoval) in list order, the order in
    // which the destructor deletes them, for as long as `goOn` answers true
    // before it; the others tell theirs nowhere. Returns how many took
    // theirs now (those that had are passed over).
    std::size_t tellComponentsRemoval(const std::function<bool()>& goOn);

protected:
    // For owners whose owner operations must answer while the components are
    // built: the container starts empty and the owner calls buildComponents
    // once it is complete.
    struct Deferred {};
    VxCompound(std::shared_ptr<VxModel> model, Deferred);
    void buildComponents();
    void setTearingDown() { tearingDown_ = true; }

private:
    // Calls deliver(receiver, port) for every linked input of this container.
    template <typename Deliver>
    void emit(VxBaseAttribute* output, Deliver deliver);
    void destroyComponent(VxComponent* component);

    std::shared_ptr<VxModel> model_;
    std::vector<VxComponent*> components_;
    std::unordered_map<const VxBaseAttribute*, VxComponent*> portMap_;
    // Components that addComponent made (not yet deleted), and the budget
    // they count toward.
    std::size_t added_ = 0;
    std::shared_ptr<VxAddedComponents> budget_;
    int emitDepth_ = 0;
    bool reportedDeepEmit_ = false;
    bool tearingDown_ = false;
};
