#pragma once

#include "script/VxJsObject.h"

#include <memory>

class VxComponentScriptSource;

// The native side of a script component. Its twin is the object that the
// component's script makes with `new ComponentScript()`; native code calls
// the script's functions on that object through the script host. The caller
// of VxScriptController::createComponentScript owns it and gives it its model.
class VxComponentScript : public VxJsObject
{
public:
    VxComponentScript() = default;
    ~VxComponentScript();

    void setModel(std::shared_ptr<VxComponentScriptSource> model);
    const std::shared_ptr<VxComponentScriptSource>& model() const { return model_; }

private:
    std::shared_ptr<VxComponentScriptSource> model_;
};
