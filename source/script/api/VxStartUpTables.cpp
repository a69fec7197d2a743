#include "script/api/VxStartUpTables.h"

#include "models/VxModelClasses.h"
#include "script/api/VxScriptClasses.h"

void VxStartUpTables::registerAll()
{
    VxModelClasses::registerAll();
    VxScriptClasses::registerAll();
}
