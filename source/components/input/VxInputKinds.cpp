/*
 * Registers the component kinds of the input nodes, such as keys, mouse, touch and joystick, with
 * the component factory. Until this has run, a container built from such models gets no components
 * for them, and it does not try again later.
 */
#include "components/input/VxInputKinds.h"

#include "components/VxComponentFactory.h"
#include "components/input/VxComponentJoystick.h"
#include "components/input/VxComponentKeyButton.h"
#include "components/input/VxComponentKeyMove.h"
#include "components/input/VxComponentMouseButton.h"
#include "components/input/VxComponentMouseMove.h"
#include "components/input/VxComponentMouseScroll.h"
#include "components/input/VxComponentTouch.h"
#include "components/input/VxComponentUIButton.h"
#include "models/components/VxModelComponentJoystick.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentUIButton.h"

void VxInputKinds::registerAll()
{
    // A new input node needs its own line here, even if its model derives from a listed one, since
    // the factory matches the exact class. Running this twice changes nothing, as a class keeps
    // its first creator.
    registerComponentKind<VxModelComponentJoystick, VxComponentJoystick>();
    registerComponentKind<VxModelComponentKeyButton, VxComponentKeyButton>();
    registerComponentKind<VxModelComponentKeyMove, VxComponentKeyMove>();
    registerComponentKind<VxModelComponentMouseButton, VxComponentMouseButton>();
    registerComponentKind<VxModelComponentMouseMove, VxComponentMouseMove>();
    registerComponentKind<VxModelComponentMouseScroll, VxComponentMouseScroll>();
    registerComponentKind<VxModelComponentTouch, VxComponentTouch>();
    registerComponentKind<VxModelComponentUIButton, VxComponentUIButton>();
}
