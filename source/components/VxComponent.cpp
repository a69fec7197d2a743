/*
 * Carries the common part of a graph node: its link to a model and a container, its map from names
 * to attributes, and the reading of script values into typed signals. The model has to be set
 * before setCompound() or setAsset(), as both read it to fill the map. Signals arrive at
 * onSignal(), which picks one receiver by the value's type; the receivers here are empty, so a
 * kind reacts to what it overrides. The map and the links point at attributes without owning them.
 */
#include "components/VxComponent.h"

#include "components/VxCompound.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponent.h"
#include "models/entities/VxModelEntityAsset.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"

#include <js/Class.h>
#include <js/String.h>
#include <jsapi.h>

#include <limits>

VxComponent::VxComponent()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kComponent, this);
}

VxComponent::~VxComponent()
{
    // The map holds plain pointers to attributes of the model, so it is emptied before the model,
    // perhaps held here last, is let go.
    attributeMap_.clear();
    model_.reset();
    releaseJsObject();
}

std::size_t VxComponent::tellRemovalInOrder(const std::vector<VxComponent*>& components,
                                            const std::function<bool()>& goOn)
{
    std::size_t taken = 0;
    // The size is read again on each turn, so a component appended during a call is told in this
    // same pass.
    for (std::size_t i = 0; i < components.size(); ++i) {
        taken += components[i]->tellRemoval(goOn) ? 1 : 0;
    }
    return taken;
}

void VxComponent::setModel(std::shared_ptr<VxModelComponent> model)
{
    // Stores the model and nothing else: ports and map are filled when the component is attached,
    // so a model set after that is not picked up by itself.
    model_ = std::move(model);
}

void VxComponent::setAsset(VxPObjectAsset* asset)
{
    asset_ = asset;
    collectAttributes(nullptr, model_);
}

void VxComponent::stateChanged() {}

void VxComponent::update(float) {}

void VxComponent::reset() {}

void VxComponent::init() {}

void VxComponent::start() {}

void VxComponent::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

bool VxComponent::isEnabled() const
{
    return enabled_;
}

float VxComponent::setGlobalDepth(float depth)
{
    globalDepth_ = depth;
    return depth;
}

float VxComponent::globalDepth() const
{
    return std::numeric_limits<float>::max();
}

engine::AABB VxComponent::transformedAABB() const
{
    return engine::AABB();
}

engine::AABB VxComponent::worldAABB() const
{
    return engine::AABB();
}

void VxComponent::setCompound(VxCompound* compound)
{
    // Stored first, because registerInputs() registers with compound_ and returns at once when it
    // is null.
    compound_ = compound;
    registerInputs();
    collectAttributes(compound_ != nullptr ? compound_->entityModel() : nullptr, model_);
}

// Null, undefined and other values that match no branch are dropped without a call. The receivers
// run inside the realm entered here.
void VxComponent::onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value)
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    if (cx == nullptr || host->global() == nullptr) {
        return;
    }
    JSAutoRealm realm(cx, host->global());
    if (value.isBoolean()) {
        receiveBool(sender, port, value.toBoolean());
    } else if (value.isInt32()) {
        // The engine keeps a number as an int32 or as a double, so both branches lead to
        // receiveFloat(): 7 takes this one, 7.5 the next. A float holds whole numbers exactly up
        // to 16777216, so 16777217 arrives as 16777216.
        receiveFloat(sender, port, static_cast<float>(static_cast<double>(value.toInt32())));
    } else if (value.isDouble()) {
        receiveFloat(sender, port, static_cast<float>(value.toDouble()));
    } else if (value.isString()) {
        JS::RootedString text(cx, value.toString());
        JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx, text);
        if (bytes) {
            receiveString(sender, port, bytes.get());
        } else {
            // The encoding failed and left an exception pending; it is cleared so that it does not
            // surface in a later, unrelated script call.
            JS_ClearPendingException(cx);
        }
    } else if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        const VxNativeKind wrapperKinds[] = {VxNativeKind::kAnimationModel, VxNativeKind::kAssetModel,
                                             VxNativeKind::kMeshModel};
        // Model wrappers are objects too, so they are tested before the vector reading. The first
        // class that matches takes the value and ends the function.
        for (VxNativeKind wrapperKind : wrapperKinds) {
            if (!JS_InstanceOf(cx, object, VxScriptClassTable::jsClass(wrapperKind), nullptr)) {
                continue;
            }
            std::shared_ptr<VxModel> model = VxScriptClassTable::modelOf(object, wrapperKind);
            if (wrapperKind == VxNativeKind::kAnimationModel) {
                onAnimationModel(sender, port, std::move(model));
            } else if (wrapperKind == VxNativeKind::kAssetModel) {
                onAssetModel(sender, port, std::move(model));
            } else {
                onMeshModel(sender, port, std::move(model));
            }
            return;
        }
        // Any other object is read as a vector, of three numbers when it
        // has a "z"; one that cannot be read so is dropped, and what reading
        // it threw is told.
        engine::Vec3 vector;
        bool three = false;
        if (!VxScriptClassTable::readVector(cx, value, &vector, &three)) {
            host->reportPendingException();
        } else if (three) {
            receiveVec3(sender, port, vector);
        } else {
            // Two numbers were read: {x: 1, y: 2} arrives as (1, 2), while {x: 1, y: 2, z: 3} took
            // the branch above.
            receiveVec2(sender, port, engine::Vec2(vector.x, vector.y));
        }
    }
}

// The empty receivers let a kind override just the types it understands; a signal of another type
// then ends here without effect.
void VxComponent::receiveBool(VxComponent*, VxBaseAttribute*, bool) {}

void VxComponent::receiveFloat(VxComponent*, VxBaseAttribute*, float) {}

void VxComponent::receiveVec2(VxComponent*, VxBaseAttribute*, engine::Vec2) {}

void VxComponent::receiveVec3(VxComponent*, VxBaseAttribute*, engine::Vec3) {}

void VxComponent::receiveString(VxComponent*, VxBaseAttribute*, const std::string&) {}

// onSignal() above selects neither this receiver nor receiveEntity().
void VxComponent::receiveComponent(VxComponent*, VxBaseAttribute*, VxComponent*) {}

void VxComponent::receiveEntity(VxComponent*, VxBaseAttribute*, VxEntityCc*) {}

void VxComponent::onAnimationModel(VxComponent*, VxBaseAttribute*, std::shared_ptr<VxModel>) {}

void VxComponent::onAssetModel(VxComponent*, VxBaseAttribute*, std::shared_ptr<VxModel>) {}

void VxComponent::onMeshModel(VxComponent*, VxBaseAttribute*, std::shared_ptr<VxModel>) {}

VxEntityAssetCc* VxComponent::entity() const
{
    return compound_ != nullptr && !compound_->isTearingDown() ? compound_->entity() : nullptr;
}

VxEntityCc* VxComponent::entityNode() const
{
    return compound_ != nullptr && !compound_->isTearingDown() ? compound_->entityNode() : nullptr;
}

VxScreenScene3D* VxComponent::ownerScene() const
{
    return compound_ != nullptr && !compound_->isTearingDown() ? compound_->asScene() : nullptr;
}

VxBaseAttribute* VxComponent::attribute(const std::string& name) const
{
    if (model_) {
        // Overrides are mapped under a name made from the model and the attribute's name, so one
        // entity can override the same name for several of its components. Without a model this
        // step is skipped and the plain name decides.
        auto linked = attributeMap_.find(makeLinkedAttributeName(model_.get(), name));
        if (linked != attributeMap_.end()) {
            return linked->second;
        }
    }
    auto plain = attributeMap_.find(name);
    return plain != attributeMap_.end() ? plain->second : nullptr;
}

bool VxComponent::matchesAttribute(const VxBaseAttribute* attribute, const std::string& name) const
{
    if (attribute == nullptr) {
        return false;
    }
    if (model_ && attribute->name() == makeLinkedAttributeName(model_.get(), name)) {
        return true;
    }
    // The plain attribute gives way once it is overridden; otherwise a change to it would be taken
    // as valid although the override applies.
    if (attribute->overridable() && attribute->overridden()) {
        return false;
    }
    return attribute->name() == name;
}

std::vector<VxComponent::Connection> VxComponent::connectedComponents(const std::string& name) const
{
    // The name is looked up as it stands, without the override-first search of attribute(); an
    // override is found here under its full linked name.
    auto found = attributeMap_.find(name);
    return found != attributeMap_.end() ? connectedComponents(found->second) : std::vector<Connection>();
}

std::vector<VxComponent::Connection> VxComponent::connectedComponents(const VxBaseAttribute* attribute) const
{
    std::vector<Connection> reached;
    if (attribute == nullptr || compound_ == nullptr) {
        return reached;
    }
    // Each link yields at most one entry, for the first other component whose model owns the
    // linked attribute. Links to models without a component in this container yield nothing, and
    // two links into one component yield two entries.
    for (VxBaseAttribute* linked : attribute->connections()) {
        const VxModel* owner = linked->model();
        for (VxComponent* component : compound_->components()) {
            if (component != this && owner != nullptr && component->model_.get() == owner) {
                reached.emplace_back(component, linked);
                break;
            }
        }
    }
    return reached;
}

void VxComponent::registerInputs()
{
    if (compound_ == nullptr || !model_) {
        return;
    }
    // The count is asked on each turn and an empty slot is passed over; outputs are not
    // registered.
    for (std::size_t index = 0; index < model_->attributeCount(); ++index) {
        VxBaseAttribute* attribute = model_->attributeAt(index);
        if (attribute != nullptr && attribute->connectionType() == kConnectionInput) {
            compound_->registerInput(attribute, this);
        }
    }
}

void VxComponent::collectAttributes(const std::shared_ptr<VxModelEntityAsset>& entityModel,
                                    const std::shared_ptr<VxModelComponent>& model)
{
    if (model) {
        for (VxBaseAttribute* attribute : model->attributes()) {
            attributeMap_[attribute->name()] = attribute;
        }
    }
    // Written after the model's own attributes, so that on an equal name the entity's entry
    // replaces the model's.
    if (entityModel) {
        for (VxBaseAttribute* attribute : entityModel->overrides()) {
            attributeMap_[attribute->name()] = attribute;
        }
    }
}
