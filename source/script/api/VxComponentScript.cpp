#include "script/api/VxComponentScript.h"

#include "script/VxComponentScriptSource.h"

VxComponentScript::~VxComponentScript()
{
    releaseJsObject();
}

void VxComponentScript::setModel(std::shared_ptr<VxComponentScriptSource> model)
{
    model_ = std::move(model);
}
