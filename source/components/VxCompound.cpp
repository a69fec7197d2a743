/*
 * Builds the running components of a model, takes them through init, start and update, and carries
 * signals between their ports. The component list owns the components, while the port map only
 * points at them, so a component that is deleted on its own must also lose its map entries. The
 * typed sends share one template, which looks up the receiver of each linked port in that map and
 * calls it directly. Removal takes two steps: a flag at once, the deletion at the start of the
 * next update.
 */
#include "components/VxCompound.h"

#include "components/VxAddedComponents.h"
#include "components/VxComponent.h"
#include "components/VxComponentFactory.h"
#include "core/VxBaseModelCompound.h"
#include "core/VxLog.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentCollision.h"
#include "models/components/VxModelComponentPhysics3D.h"
#include "models/entities/VxModelEntityAsset.h"

#include <js/RootingAPI.h>
#include <js/Value.h>

#include <algorithm>
#include <array>

namespace {

// A copy of an output's links taken when an emit starts, so that receivers
// may link, unlink or add components while it runs. Usual link counts fit the
// inline buffer; only a longer list allocates.
class LinkSnapshot {
public:
    // Up to 16 links are copied into the inline array; a 17th sends the whole list to the heap
    // vector instead.
    explicit LinkSnapshot(const std::vector<VxBaseAttribute*>& links) : count_(links.size())
    {
        if (count_ <= inline_.size()) {
            std::copy(links.begin(), links.end(), inline_.begin());
            data_ = inline_.data();
        } else {
            heap_ = links;
            data_ = heap_.data();
        }
    }
    // data_ may point into this object's own inline array, so a member-wise copy would point into
    // the snapshot it was copied from.
    LinkSnapshot(const LinkSnapshot&) = delete;
    LinkSnapshot& operator=(const LinkSnapshot&) = delete;

    VxBaseAttribute* const* begin() const { return data_; }
    VxBaseAttribute* const* end() const { return data_ + count_; }

private:
    std::array<VxBaseAttribute*, 16> inline_{};
    std::vector<VxBaseAttribute*> heap_;
    VxBaseAttribute** data_ = nullptr;
    std::size_t count_ = 0;
};

bool isPhysics3D(const VxComponent* component)
{
    return component != nullptr && modelCast<VxModelComponentPhysics3D>(component->model()) != nullptr;
}

} // namespace

// While this constructor runs, virtual calls reach this class's own versions, so a component that
// asks for its entity or scene now gets null. An owner that must answer by then uses the Deferred
// constructor.
VxCompound::VxCompound(std::shared_ptr<VxModel> model) : model_(std::move(model))
{
    buildComponents();
}

VxCompound::VxCompound(std::shared_ptr<VxModel> model, Deferred) : model_(std::move(model)) {}

std::size_t VxCompound::tellComponentsRemoval(const std::function<bool()>& goOn)
{
    tearingDown_ = true;
    return VxComponent::tellRemovalInOrder(components_, goOn);
}

VxCompound::~VxCompound()
{
    // Owners set it first in their own destructors; components deleted now
    // find it set at the latest.
    tearingDown_ = true;
    for (VxComponent* component : components_) {
        delete component;
    }
    portMap_.clear();
    components_.clear();
    // The loop above deletes directly, not through destroyComponent, so the whole share goes back
    // here in one sum. Without a budget object nothing was ever admitted.
    if (budget_) {
        budget_->release(added_);
    }
    added_ = 0;
    model_.reset();
}

void VxCompound::buildComponents()
{
    // An empty model, or one that is no compound, leaves the container without components.
    auto* compound = dynamic_cast<VxBaseModelCompound*>(model_.get());
    if (compound == nullptr) {
        return;
    }
    // A copy: building never changes the model's children, but the list is
    // the model's own.
    const std::vector<std::shared_ptr<VxModel>> children = compound->componentChildren();
    for (const std::shared_ptr<VxModel>& child : children) {
        // A child that the cast turns down arrives as null, which addComponentModel passes over.
        addComponentModel(modelKindCast<VxModelComponent>(child));
    }
}

VxComponent* VxCompound::addComponentModel(std::shared_ptr<VxModelComponent> model)
{
    if (!model) {
        return nullptr;
    }
    VxComponent* component = createComponent(model);
    if (component != nullptr) {
        // Attached before it is listed, and listed before its children are built, so a parent
        // stands ahead of them: a model A with children B and C, where B has a child D, gives the
        // order A, B, D, C.
        component->setCompound(this);
        components_.push_back(component);
    }
    // The children are built even when the model itself got no component. Their results are
    // dropped, as the caller gets only the model's own component.
    for (const std::shared_ptr<VxModelComponent>& child : model->childComponents()) {
        addComponentModel(child);
    }
    return component;
}

VxComponent* VxCompound::addComponent(const std::string& kind, const std::string& name)
{
    // Tested before the budget is touched, so an unknown kind costs nothing.
    if (kind != "Animation" && kind != "3D Model" && kind != "If Collide") {
        return nullptr;
    }
    const std::shared_ptr<VxAddedComponents>& budget = addedComponentBudget();
    std::shared_ptr<VxModel> owner = entityModel();
    // A granted admit must be paid back once: by the release below when no component comes of it,
    // else by destroyComponent or the destructor.
    if (!budget->admit(added_, owner ? owner.get() : model_.get(), kind, name)) {
        return nullptr;
    }
    std::shared_ptr<VxModelComponent> model;
    if (kind == "Animation") {
        model = std::make_shared<VxModelComponentAnimation>(name);
    } else if (kind == "3D Model") {
        model = std::make_shared<VxModelComponentAnimation3D>(name);
    } else {
        model = std::make_shared<VxModelComponentCollision>(name);
    }
    model->setSelfReference(model);
    VxComponent* component = addComponentModel(model);
    if (component == nullptr) {
        budget->release(1);
        return nullptr;
    }
    // Marked and counted before init and start run, so that an addComponent call made from within
    // them is measured against a count that includes this one.
    component->added_ = true;
    ++added_;
    // The component joins after the container-wide passes may have run, so it gets its init and
    // start here, in the same order, and is enabled last.
    component->init();
    component->start();
    component->setEnabled(true);
    return component;
}

const std::shared_ptr<VxAddedComponents>& VxCompound::addedComponentBudget()
{
    if (!budget_) {
        // Every container of a scene ends up holding the one object its budget owner made. The
        // test against this stops endless recursion when a container names itself as the owner.
        // The result is kept, so budgetOwner is not asked again.
        VxCompound* owner = budgetOwner();
        budget_ =
            owner != nullptr && owner != this ? owner->addedComponentBudget() : std::make_shared<VxAddedComponents>();
    }
    return budget_;
}

void VxCompound::removeComponent(VxComponent* component)
{
    if (component == nullptr || isPhysics3D(component)) {
        return;
    }
    // Only a flag is set, so a component may remove itself in the middle of a signal or of its own
    // update; until the next update it stays listed and still receives.
    if (std::find(components_.begin(), components_.end(), component) != components_.end()) {
        component->removed_ = true;
    }
}

void VxCompound::initComponents()
{
    // An index and a fresh size each round, not an iterator: if an init adds a component, the list
    // may reallocate and an iterator would dangle.
    for (std::size_t index = 0; index < components_.size(); ++index) {
        components_[index]->init();
    }
}

void VxCompound::startComponents()
{
    VxComponent* physics = nullptr;
    for (std::size_t index = 0; index < components_.size(); ++index) {
        VxComponent* component = components_[index];
        if (isPhysics3D(component)) {
            physics = component;
        } else {
            component->start();
        }
    }
    if (physics != nullptr) {
        physics->start();
    }
}

void VxCompound::update(float dt)
{
    std::vector<std::size_t> removed;
    for (std::size_t index = 0; index < components_.size(); ++index) {
        if (components_[index]->isRemoved()) {
            removed.push_back(index);
        }
    }
    // From the back, so that the positions still to come stay right: with 1 and 3 flagged, erasing
    // 1 first would move the other to 2.
    for (auto position = removed.rbegin(); position != removed.rend(); ++position) {
        VxComponent* component = components_[*position];
        // Taken off the list before it is deleted, so a lookup by name or model made while it goes
        // cannot return it.
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(*position));
        destroyComponent(component);
    }
    // The count is fixed first, so components added during this pass wait for the next update:
    // with 5 listed and one added, the loop still ends after 5. The second test covers a list that
    // has become shorter meanwhile.
    const std::size_t count = components_.size();
    for (std::size_t index = 0; index < count && index < components_.size(); ++index) {
        components_[index]->update(dt);
    }
}

void VxCompound::destroyComponent(VxComponent* component)
{
    if (component->added_ && budget_) {
        --added_;
        budget_->release(1);
    }
    // Its input ports live on in their model and stay linked: nothing may
    // lead to it any more.
    for (auto entry = portMap_.begin(); entry != portMap_.end();) {
        if (entry->second == component) {
            entry = portMap_.erase(entry);
        } else {
            ++entry;
        }
    }
    delete component;
}

void VxCompound::orderGlobalDepth(float depth)
{
    // A copy is sorted, since the list's own order decides starting, updating and deletion.
    std::vector<VxComponent*> ordered = components_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const VxComponent* a, const VxComponent* b) { return a->globalDepth() < b->globalDepth(); });
    float next = depth;
    for (VxComponent* component : ordered) {
        // Each component returns the depth it ended at, which may lie above the one it was given.
        // From depth 5, the first gets 5.0001; if it returns 5.001, the second gets 5.0011.
        next = component->setGlobalDepth(next + 0.0001f);
    }
}

void VxCompound::registerInput(VxBaseAttribute* input, VxComponent* component)
{
    // emplace leaves an existing entry alone; a port becomes free for another component only when
    // destroyComponent erases its entry.
    portMap_.emplace(input, component);
}

template <typename Deliver>
void VxCompound::emit(VxBaseAttribute* output, Deliver deliver)
{
    // A signal sent during a pause is dropped, not kept for later.
    if (output == nullptr || isScenePaused()) {
        return;
    }
    // The outermost emit sees 0 here and the 64th nested one sees 63, so the 65th is the first to
    // be dropped. Only nesting counts: one output may feed more links than that.
    if (emitDepth_ >= kMaxEmitDepth) {
        // Logged once in the container's life, as a cycle would otherwise fill the log.
        if (!reportedDeepEmit_) {
            reportedDeepEmit_ = true;
            log("[VxCompound] signal from \"%s\" dropped: more than %d nested emits", output->name().c_str(),
                kMaxEmitDepth);
        }
        return;
    }
    // Lowers the depth however the scope is left, also by an exception from a receiver; a missed
    // decrement would use up the limit for good.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(emitDepth_);
    LinkSnapshot links(output->connections());
    for (VxBaseAttribute* linked : links) {
        // Looked up at the moment of delivery: if an earlier receiver caused a component to be
        // deleted, its entries are gone and the link is skipped. The copied pointer serves only as
        // a key here, and inputs of other containers are not found.
        auto found = portMap_.find(linked);
        if (found != portMap_.end()) {
            deliver(found->second, linked);
        }
    }
}

void VxCompound::emitBool(VxComponent* sender, VxBaseAttribute* output, bool value)
{
    // Capturing by reference is enough, since emit makes all its calls before it returns. The
    // other typed sends follow the same pattern.
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveBool(sender, port, value); });
}

void VxCompound::emitFloat(VxComponent* sender, VxBaseAttribute* output, float value)
{
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveFloat(sender, port, value); });
}

void VxCompound::emitVec2(VxComponent* sender, VxBaseAttribute* output, const engine::Vec2& value)
{
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveVec2(sender, port, value); });
}

void VxCompound::emitVec3(VxComponent* sender, VxBaseAttribute* output, const engine::Vec3& value)
{
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveVec3(sender, port, value); });
}

void VxCompound::emitComponent(VxComponent* sender, VxBaseAttribute* output, VxComponent* value)
{
    emit(output,
         [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveComponent(sender, port, value); });
}

void VxCompound::emitEntity(VxComponent* sender, VxBaseAttribute* output, VxEntityCc* value)
{
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->receiveEntity(sender, port, value); });
}

// Script values go to onSignal, not to one of the typed receive calls. The handle refers to the
// caller's rooted value, which must stay rooted until every receiver has returned.
void VxCompound::emitValue(VxComponent* sender, VxBaseAttribute* output, JS::HandleValue value)
{
    emit(output, [&](VxComponent* receiver, VxBaseAttribute* port) { receiver->onSignal(sender, port, value); });
}

VxComponent* VxCompound::component(const std::string& name) const
{
    for (VxComponent* candidate : components_) {
        std::shared_ptr<VxModelComponent> model = candidate->model();
        if (model && model->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

VxComponent* VxCompound::componentForModel(const std::shared_ptr<VxModel>& model) const
{
    for (VxComponent* candidate : components_) {
        if (candidate->model() == model) {
            return candidate;
        }
    }
    return nullptr;
}

VxComponent* VxCompound::physics3DComponent() const
{
    for (VxComponent* candidate : components_) {
        if (isPhysics3D(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

VxComponent* VxCompound::receiverOf(const VxBaseAttribute* input) const
{
    auto found = portMap_.find(input);
    return found != portMap_.end() ? found->second : nullptr;
}

VxEntityAssetCc* VxCompound::entity() const
{
    return nullptr;
}

VxEntityCc* VxCompound::entityNode() const
{
    return nullptr;
}

VxScreenScene3D* VxCompound::asScene() const
{
    return nullptr;
}

VxScreenScene3D* VxCompound::scene() const
{
    return nullptr;
}

std::shared_ptr<VxModelEntityAsset> VxCompound::entityModel() const
{
    return nullptr;
}

// Asked at the start of each emit, nested ones included: a pause set by a receiver stops deeper
// sends, while the links already being walked are still served.
bool VxCompound::isScenePaused() const
{
    return false;
}
