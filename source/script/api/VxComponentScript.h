#pragma once

#include "components/VxComponent.h"

#include <memory>

class VxComponentScriptSource;

// The native side of a script component. Its twin is the object that the
// component's script makes with `new ComponentScript()`, which replaces the
// "Component" twin of the base; native code calls the script's functions on
// that object through the script host. The caller of
// VxScriptController::createComponentScript owns it and gives it its model.
class VxComponentScript : public VxComponent {
public:
    VxComponentScript() = default;
    ~VxComponentScript() override;

    // The model as the script host reads it (the script model's side that
    // gives its id, text and owner); empty without a model or for a model
    // of another kind.
    std::shared_ptr<VxComponentScriptSource> scriptSource() const;
};
