/*
 * Registers the component kinds of the action nodes with the component factory, pairing each model
 * class with the component that runs it. This has to happen before a container is built from such
 * models, or the factory finds no kind for them.
 */
#include "components/action/VxActionKinds.h"

#include "components/VxComponentFactory.h"
#include "components/action/VxComponentAttraction.h"
#include "components/action/VxComponentEvent.h"
#include "components/action/VxComponentLinker.h"
#include "components/action/VxComponentRemove.h"
#include "components/action/VxComponentSound.h"
#include "components/action/VxComponentSpawner.h"
#include "models/components/VxModelComponentAttraction.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentLinker.h"
#include "models/components/VxModelComponentRemove.h"
#include "models/components/VxModelComponentSound.h"
#include "models/components/VxModelComponentSpawner.h"

void VxActionKinds::registerAll()
{
    // The model class supplies the type hash used as key; the component class must be
    // constructible without arguments.
    registerComponentKind<VxModelComponentAttraction, VxComponentAttraction>();
    registerComponentKind<VxModelComponentEvent, VxComponentEvent>();
    registerComponentKind<VxModelComponentLinker, VxComponentLinker>();
    registerComponentKind<VxModelComponentRemove, VxComponentRemove>();
    registerComponentKind<VxModelComponentSound, VxComponentSound>();
    registerComponentKind<VxModelComponentSpawner, VxComponentSpawner>();
}
