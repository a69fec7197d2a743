#pragma once

#include "components/VxComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine
class VxModelAnimation;
class VxModelSound;
class VxPAnimationObject;
class VxPObject;
class VxSound;

// The common frame of the behaviours that attach to a 2D world object (move,
// jump, health, motor, slide, rotation mapper). They have no ports: the
// interface controls bound through the input controller, the contacts of
// their object and the object's own update, state changes and resets drive
// them, and they act on the object directly. The frame keeps what they make:
// the animation layers they show on the object (retained until the
// component goes), their sounds and their input bindings.
class VxBehaviourComponent : public VxComponent {
public:
    // Receives the node of the interface control that was used, or null.
    using ControlCallback = std::function<void(engine::Node*)>;

    // Unbinds from the current input controller (making none), releases
    // the layers and deletes the sounds.
    ~VxBehaviourComponent() override;

    // The parts of an "Event" text, read with '-' as the separator: the
    // control kind, the control's name and the mode; missing parts are
    // empty.
    struct ControlEvent {
        std::string kind;
        std::string name;
        std::string mode;
    };
    static ControlEvent parseControlEvent(const std::string& event);
    // Whether the node's model is exactly a button control, a swipe control
    // or a switch button of that name.
    static bool isNamedControl(const engine::Node* node, const std::string& name);
    // States 4 (dying) and 7 (removed).
    static bool isDyingOrRemoved(const VxPObject& object);
    // Whether the object's model places the asset model of that id.
    static bool placesAsset(const VxPObject& object, std::int64_t assetId);

protected:
    // The sound group of the game world.
    static constexpr std::int32_t kWorldSounds = 1;

    // An animation layer for the owning object: a hidden animation node
    // with the object as owner and local z order = the object's + zOffset,
    // retained until the component goes. Null without a model, and, when
    // frames are required, for an animation without any frame.
    VxPAnimationObject* makeLayer(const std::shared_ptr<VxModelAnimation>& model, bool requireFrames, int zOffset = 0);
    // A game-world sound deleted with the component; null without a model.
    VxSound* makeSound(const std::shared_ptr<VxModelSound>& model);
    // Binds the control that the "Event" text names: a button or a switch
    // (action codes 11 and 12: pressed and released, swapped unless the
    // mode is exactly "0"), or a swipe (its direction 0 to 3 from the
    // mode's first character: codes 13 to 16, pressed only). The callbacks
    // run only for the named control. Other texts bind nothing; a swipe
    // without a mode is logged under the owner's name.
    void bindControl(const std::string& event, const ControlCallback& pressed, const ControlCallback& released,
                     const char* owner);
    // Binds the callback to the action code, whatever control sends it.
    void bindAction(int code, ControlCallback callback);

private:
    std::vector<VxPAnimationObject*> layers_;
    std::vector<VxSound*> sounds_;
    bool bound_ = false;
};
