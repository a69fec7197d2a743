/*
 * Turns the event texts and resources of a model into bindings, layers and sounds for the
 * behaviours of a world object. Layers and sounds go onto lists as they are made, so the pointers
 * handed out are borrowed and the destructor gives them up. A control event is split into its
 * parts once, at binding, while the control's name is tested each time an action arrives, because
 * an action code alone does not tell which control sent it.
 */
#include "behaviours/world2d/VxBehaviourComponent.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"

#include <utility>

namespace {

constexpr int kControlPressed = 11;
constexpr int kControlReleased = 12;
constexpr int kFirstSwipe = 13;

} // namespace

VxBehaviourComponent::~VxBehaviourComponent()
{
    // Set by bindAction, so a component that never bound anything leaves the controller alone.
    if (bound_) {
        if (VxPInputController* controller = VxPInputController::currentInstance())
            controller->unbindComponent(this);
    }
    // A loop callback may capture the component, as the one of VxComponentHealth does, so it is
    // cleared before the reference is given up.
    for (VxPAnimationObject* layer : layers_) {
        // The layer may outlive the component in its parent.
        layer->setLoopCallback(nullptr);
        layer->release();
    }
    for (VxSound* sound : sounds_)
        VxSound::destroy(sound);
}

VxBehaviourComponent::ControlEvent VxBehaviourComponent::parseControlEvent(const std::string& event)
{
    ControlEvent parts;
    std::string* fields[] = {&parts.kind, &parts.name, &parts.mode};
    std::size_t start = 0;
    // "kSwipe-Jump-2" gives the kind "kSwipe", the name "Jump" and the mode "2". Text after a
    // third '-' is dropped.
    for (std::string* field : fields) {
        if (start > event.size())
            break;
        const std::size_t end = event.find('-', start);
        *field = event.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // One past the size marks the text as used up. A start equal to the size is still valid:
        // "kButton-" ends in an empty name.
        start = end == std::string::npos ? event.size() + 1 : end + 1;
    }
    return parts;
}

bool VxBehaviourComponent::isNamedControl(const engine::Node* node, const std::string& name)
{
    if (!node)
        return false;
    const auto* holder = dynamic_cast<const VxObjectModelHolder*>(node->getUserObject());
    // Nodes that carry no model holder, or a holder without a model, are simply not the named
    // control.
    if (!holder || !holder->objectModel())
        return false;
    const std::shared_ptr<VxModelObject>& model = holder->objectModel();
    const bool control = modelCast<VxModelObjectButtonControl>(model) || modelCast<VxModelObjectSwipeControl>(model) ||
                         modelCast<VxModelObjectButtonSwitch>(model);
    return control && model->name() == name;
}

bool VxBehaviourComponent::isDyingOrRemoved(const VxPObject& object)
{
    return object.state() == VxPObject::kStateDying || object.state() == VxPObject::kStateRemoved;
}

bool VxBehaviourComponent::placesAsset(const VxPObject& object, std::int64_t assetId)
{
    const auto placed = modelKindCast<VxModelObjectAsset>(object.getModel());
    const std::shared_ptr<VxModel> asset = placed ? placed->asset() : nullptr;
    return asset && static_cast<std::int64_t>(asset->id()) == assetId;
}

VxPAnimationObject* VxBehaviourComponent::makeLayer(const std::shared_ptr<VxModelAnimation>& model, bool requireFrames,
                                                    int zOffset)
{
    // With requireFrames false a layer without frames can come back, so such a caller has to check
    // for children before playing it.
    if (!model || (requireFrames && model->frames().empty()))
        return nullptr;
    // Made while the object is being built: the z order is the one it has
    // then.
    VxPObjectAsset* object = asset();
    auto* layer = new VxPAnimationObject(model, object, true);
    layer->setLocalZOrder((object ? object->getLocalZOrder() : 0) + zOffset);
    layer->setVisible(false);
    layers_.push_back(layer);
    return layer;
}

VxSound* VxBehaviourComponent::makeSound(const std::shared_ptr<VxModelSound>& model)
{
    if (!model)
        return nullptr;
    auto* sound = new VxSound(model, kWorldSounds);
    sounds_.push_back(sound);
    return sound;
}

void VxBehaviourComponent::bindControl(const std::string& event, const ControlCallback& pressed,
                                       const ControlCallback& released, const char* owner)
{
    const ControlEvent parts = parseControlEvent(event);
    const std::string name = parts.name;
    // The wrapper holds copies of the name and the callback, because the binding outlives this
    // call and the caller's arguments.
    const auto named = [name](const ControlCallback& callback) {
        return [name, callback](engine::Node* node) {
            if (isNamedControl(node, name))
                callback(node);
        };
    };
    if (parts.kind == "kButton" || parts.kind == "kSwitch") {
        // Mode "0" runs pressed on code 11 and released on code 12. With "1", or with no mode,
        // code 11 runs released and code 12 runs pressed.
        const bool direct = parts.mode == "0";
        bindAction(kControlPressed, named(direct ? pressed : released));
        bindAction(kControlReleased, named(direct ? released : pressed));
    } else if (parts.kind == "kSwipe") {
        // Checked before the first character of the mode is read below.
        if (parts.mode.empty()) {
            log("[%s] a swipe event without a direction binds nothing: %s", owner, event.c_str());
            return;
        }
        // Direction '2' binds code 13 + 2 = 15. Any other character than '0' to '3' binds nothing,
        // and released is not used for swipes.
        const char direction = parts.mode[0];
        if (direction >= '0' && direction <= '3')
            bindAction(kFirstSwipe + (direction - '0'), named(pressed));
    }
}

void VxBehaviourComponent::bindAction(int code, ControlCallback callback)
{
    // The component is passed along as the owner of the binding, which the destructor later uses
    // to unbind.
    VxPInputController::getInstance()->bindKey(code, this, std::move(callback));
    bound_ = true;
}
