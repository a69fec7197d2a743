#pragma once

#include "components/VxComponent.h"
#include "engine/math/Size.h"
#include "player/interface/VxPObjectTouchHandler.h"

#include <js/TypeDecls.h>

#include <functional>
#include <memory>
#include <string>

class VxComponentScriptSource;
namespace JS {
class HandleValueArray;
}

// The native side of a script component. Its twin is the object that the
// component's script makes with `new ComponentScript()`, which replaces the
// "Component" twin of the base; native code calls the script's functions on
// that object through the script host. The caller of
// VxScriptController::createComponentScript owns it and gives it its model.
//
// The container's life-cycle calls, the signals on its input ports and, once
// the script enabled them, touches become calls of the script's functions:
// "init", "start", "update" (after "screenResize" when the window's frame
// size changed), "signal" (port name, value, sender's twin; warned when
// missing), "requested", "touchBegan", "touchMove", "touchEnded" (position
// with the origin at the top left, touch id; warned when missing) and, when
// the component is destroyed while the script host runs, "onRemove" (once:
// at the program's end its 3D scene or 2D world tells it first,
// tellRemoval).
// Touches reach the script while its scene is paused as well (the script
// asks the scene's isPaused); a touch that a screen's button over the scene
// claims and blocks is not dispatched on to the script's listener.
class VxComponentScript : public VxComponent, public VxPObjectTouchHandler {
public:
    VxComponentScript() = default;
    ~VxComponentScript() override;

    // The model as the script host reads it (the script model's side that
    // gives its id, text and owner); empty without a model or for a model
    // of another kind.
    std::shared_ptr<VxComponentScriptSource> scriptSource() const;

    void init() override;
    void start() override;
    void update(float dt) override;
    // "onRemove", silent, when it was not called (nor passed over) already
    // and `goOn` answers true (it is called once).
    bool tellRemoval(const std::function<bool()>& goOn) override;

    void onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value) override;
    void receiveVec2(VxComponent* sender, VxBaseAttribute* port, engine::Vec2 value) override;
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;
    void receiveString(VxComponent* sender, VxBaseAttribute* port, const std::string& value) override;
    void receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value) override;

    // "requested"(port name, value, requester's twin), silent; the
    // function's result, undefined when it is missing or fails.
    void requested(const std::string& portName, JS::HandleValue value, VxComponent* requester,
                   JS::MutableHandleValue result);

    // Touches reach the script from now on: one listener with the fixed
    // priority, swallowing or not; a second call replaces the first.
    void enableTouch(bool swallow, int priority);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    // Calls the named function of the twin; false when there is no twin,
    // no host, or the call did not succeed.
    bool call(const char* name, const JS::HandleValueArray& args, bool silent, JS::MutableHandleValue result);
    // Calls the script's function of that name, if any, silently and
    // without arguments; nothing without a twin.
    void callWithoutArguments(const char* name);
    // "signal"(port name, value, sender's twin), warned; `make` builds the
    // value inside the twin's realm, as part of the call when it makes a
    // script value (a vector).
    template <typename Make>
    void signal(VxComponent* sender, VxBaseAttribute* port, Make make, bool makesScriptValue = false);
    // "touchMove"/"touchEnded"-like call with the touch's position and id.
    bool touchCall(const char* name, engine::Touch* touch, JS::MutableHandleValue result);
    // Sends "screenResize" when the window's frame size changed.
    void checkResize();

    engine::Size lastFrameSize_;
    // "onRemove" was called, or is not to be.
    bool removalTold_ = false;
};
