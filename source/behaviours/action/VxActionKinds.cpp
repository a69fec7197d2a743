/*
 * Pairs each action model class with the component class that carries out its behaviour, model
 * first and behaviour second in the template arguments. A new action kind needs the includes of
 * both classes and a line of its own in registerAll.
 */
#include "behaviours/action/VxActionKinds.h"

#include "behaviours/action/VxComponentAttraction.h"
#include "behaviours/action/VxComponentEvent.h"
#include "behaviours/action/VxComponentLinker.h"
#include "behaviours/action/VxComponentRemove.h"
#include "behaviours/action/VxComponentSound.h"
#include "behaviours/action/VxComponentSpawner.h"
#include "components/VxComponentFactory.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/components/VxModelComponentSound.h"
#include "models/components/VxModelComponentSpawner.h"

// Nothing in this file runs by itself: the pairs reach the factory through this call, so it has to
// come before components of these kinds are wanted.
void VxActionKinds::registerAll()
{
    registerComponentKind<VxModelComponentAttraction, VxComponentAttraction>();
    registerComponentKind<VxModelComponentEvent, VxComponentEvent>();
    registerComponentKind<VxModelComponentLinker, VxComponentLinker>();
    registerComponentKind<VxModelComponentRemove, VxComponentRemove>();
    registerComponentKind<VxModelComponentSound, VxComponentSound>();
    registerComponentKind<VxModelComponentSpawner, VxComponentSpawner>();
}
