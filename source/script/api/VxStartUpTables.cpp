#include "script/api/VxStartUpTables.h"

#include "models/VxModelClasses.h"

void VxStartUpTables::registerAll()
{
    VxModelClasses::registerAll();
}
