#include "bindings/VxStartUpTables.h"

#include "behaviours/action/VxActionKinds.h"
#include "behaviours/input/VxInputKinds.h"
#include "behaviours/world2d/VxWorld2DKinds.h"
#include "behaviours/world3d/VxWorld3DKinds.h"
#include "bindings/VxScriptClasses.h"
#include "models/VxModelClasses.h"

void VxStartUpTables::registerAll()
{
    VxModelClasses::registerAll();
    VxWorld2DKinds::registerAll();
    VxWorld3DKinds::registerAll();
    VxInputKinds::registerAll();
    VxActionKinds::registerAll();
    VxScriptClasses::registerAll();
}

namespace {

// Filled while the program starts, before its entry runs. Every table is a
// function-local static of its layer, made on its first use, and filling
// them logs nothing, so no other file's start-up order matters.
[[maybe_unused]] const bool s_tablesFilled = [] {
    VxStartUpTables::registerAll();
    return true;
}();

} // namespace
