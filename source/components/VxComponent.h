#pragma once

#include "engine/base/Ref.h"
#include "engine/math/AABB.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "script/VxJsObject.h"

#include <js/TypeDecls.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class VxBaseAttribute;
class VxCompound;
class VxEntityAssetCc;
class VxEntityCc;
class VxModel;
class VxModelComponent;
class VxModelEntityAsset;
class VxPObjectAsset;
class VxScreenScene3D;
namespace engine {
class Node;
}

// The running counterpart of a component model: one node of a behaviour
// graph. It receives typed signals on its model's input ports, sends from its
// model's output ports through its container, and takes part in the frame.
// It lives in a container (VxCompound, which routes its signals) or in a 2D
// world object (which routes none); its owner deletes it directly.
//
// Every component starts disabled; kinds that start enabled say so in their
// constructors.
class VxComponent : public engine::Ref, public VxJsObject {
public:
    // One component an output reaches: the component and its input port.
    using Connection = std::pair<VxComponent*, VxBaseAttribute*>;

    // Makes the script twin of the class "Component": the script host must
    // be running.
    VxComponent();
    ~VxComponent() override;

    virtual void setModel(std::shared_ptr<VxModelComponent> model);
    // Attaches the component to a 2D world object; fills the attribute map
    // from the component's own model (such components get no setCompound).
    virtual void setAsset(VxPObjectAsset* asset);
    virtual void stateChanged();
    virtual void update(float dt);
    virtual void reset();
    virtual void init();
    virtual void start();
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // Stores the depth and returns it.
    virtual float setGlobalDepth(float depth);
    // The largest float: a component that draws nothing sorts after every
    // one that draws. Drawing kinds answer their display node's depth.
    virtual float globalDepth() const;
    // The depth last given to setGlobalDepth (0 until then), whatever the
    // kind does with it.
    float storedGlobalDepth() const { return globalDepth_; }
    // The display box in model units, in the owning entity's space and in
    // the world; empty for kinds that draw nothing.
    virtual engine::AABB transformedAABB() const;
    virtual engine::AABB worldAABB() const;
    // Attaches the component to a container: registers its model's input
    // ports there and fills the attribute map (with the owning entity's
    // overrides). Null registers nothing and maps the own model only.
    virtual void setCompound(VxCompound* compound);
    // Hands a script value to the receiver its type selects.
    virtual void onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value);
    virtual void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value);
    virtual void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value);
    virtual void receiveVec2(VxComponent* sender, VxBaseAttribute* port, engine::Vec2 value);
    virtual void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value);
    virtual void receiveString(VxComponent* sender, VxBaseAttribute* port, const std::string& value);
    virtual void receiveComponent(VxComponent* sender, VxBaseAttribute* port, VxComponent* value);
    virtual void receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value);
    virtual void onAnimationModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model);
    virtual void onAssetModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model);
    virtual void onMeshModel(VxComponent* sender, VxBaseAttribute* port, std::shared_ptr<VxModel> model);

    std::shared_ptr<VxModelComponent> model() const { return model_; }
    VxCompound* compound() const { return compound_; }
    VxPObjectAsset* asset() const { return asset_; }
    // The asset entity whose container holds the component; null in the
    // scene's own container, without a container, and while the container's
    // owner tears down (which entityNode and ownerScene answer likewise).
    VxEntityAssetCc* entity() const;
    VxEntityCc* entityNode() const;
    // The scene when the component is in the scene's own container.
    VxScreenScene3D* ownerScene() const;
    // The node that plays a 2D animation, for kinds that have one; null in
    // the base.
    virtual engine::Node* animationNode() const { return nullptr; }
    // Flagged by the container's removeComponent; deleted at its next update.
    bool isRemoved() const { return removed_; }
    // The program ends with the component in place (its deletion left to
    // the process's end, or following): what the deletion would tell (a
    // script's "onRemove") is told now when `goOn`, asked only then, answers
    // true, and the deletion, should it come, tells it no more either way.
    // True when this call took the removal; false once it was taken, and in
    // the base, which has nothing to tell.
    virtual bool tellRemoval(const std::function<bool()>& /*goOn*/) { return false; }
    // tellRemoval for each component of an owner's list, in list order (by
    // index: a script told may add one to the list); how many took theirs.
    static std::size_t tellRemovalInOrder(const std::vector<VxComponent*>& components,
                                          const std::function<bool()>& goOn);

    // The attribute that applies to this component under the name: the
    // owning entity's override of it first, then the plain name; null when
    // neither is mapped.
    VxBaseAttribute* attribute(const std::string& name) const;
    // Whether the attribute is this component's attribute of that name: its
    // override, or the plain attribute unless that one is overridden.
    bool matchesAttribute(const VxBaseAttribute* attribute, const std::string& name) const;
    // The components of the same container (this one left out) and their
    // ports that the mapped attribute of that name is linked to, in link
    // order; empty for an unknown name.
    std::vector<Connection> connectedComponents(const std::string& name) const;
    // The same for an attribute; an input's links are kept on its side too.
    std::vector<Connection> connectedComponents(const VxBaseAttribute* attribute) const;

    // The two steps of setCompound.
    void registerInputs();
    void collectAttributes(const std::shared_ptr<VxModelEntityAsset>& entityModel,
                           const std::shared_ptr<VxModelComponent>& model);

private:
    friend class VxCompound;

    std::shared_ptr<VxModelComponent> model_;
    bool enabled_ = false;
    VxPObjectAsset* asset_ = nullptr;
    VxCompound* compound_ = nullptr;
    float globalDepth_ = 0.0f;
    std::unordered_map<std::string, VxBaseAttribute*> attributeMap_;
    bool removed_ = false;
    // Added by a script at run time: it counts toward the container's bound.
    bool added_ = false;
};
