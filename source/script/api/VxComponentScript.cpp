/*
 * Releases the script twin at destruction and finds the model's script side by a checked cast.
 */
#include "script/api/VxComponentScript.h"

#include "models/components/VxModelComponent.h"
#include "script/VxComponentScriptSource.h"

VxComponentScript::~VxComponentScript()
{
    releaseJsObject();
}

std::shared_ptr<VxComponentScriptSource> VxComponentScript::scriptSource() const
{
    return std::dynamic_pointer_cast<VxComponentScriptSource>(model());
}
