/*
 * Fills the start-up tables by calling each layer's registerAll() in turn: the model classes
 * first, then the component kinds, and the script classes last.
 */
#include "script/api/VxStartUpTables.h"

#include "components/action/VxActionKinds.h"
#include "components/input/VxInputKinds.h"
#include "components/world2d/VxWorld2DKinds.h"
#include "components/world3d/VxWorld3DKinds.h"
#include "models/VxModelClasses.h"
#include "script/api/VxScriptClasses.h"

void VxStartUpTables::registerAll()
{
    VxModelClasses::registerAll();
    VxWorld2DKinds::registerAll();
    VxWorld3DKinds::registerAll();
    VxInputKinds::registerAll();
    VxActionKinds::registerAll();
    VxScriptClasses::registerAll();
}
