/*
 * Ties each input model class to the component class that listens for that input. Only class pairs
 * are handed over here; the listening is set up by the components themselves, in the constructors
 * of the joystick, key and touch kinds, and in setModel for the UI button, whose setting decides
 * what it listens to.
 */
#include "behaviours/input/VxInputKinds.h"

#include "behaviours/input/VxComponentJoystick.h"
#include "behaviours/input/VxComponentKeyButton.h"
#include "behaviours/input/VxComponentKeyMove.h"
#include "behaviours/input/VxComponentMouseButton.h"
#include "behaviours/input/VxComponentMouseMove.h"
#include "behaviours/input/VxComponentMouseScroll.h"
#include "behaviours/input/VxComponentTouch.h"
#include "behaviours/input/VxComponentUIButton.h"
#include "components/VxComponentFactory.h"
#include "models/components/VxModelComponentJoystick.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentUIButton.h"

// Must be called explicitly, like its counterpart for the action kinds. A new input kind needs
// both its includes and a line here.
void VxInputKinds::registerAll()
{
    registerComponentKind<VxModelComponentJoystick, VxComponentJoystick>();
    registerComponentKind<VxModelComponentKeyButton, VxComponentKeyButton>();
    registerComponentKind<VxModelComponentKeyMove, VxComponentKeyMove>();
    registerComponentKind<VxModelComponentMouseButton, VxComponentMouseButton>();
    registerComponentKind<VxModelComponentMouseMove, VxComponentMouseMove>();
    registerComponentKind<VxModelComponentMouseScroll, VxComponentMouseScroll>();
    registerComponentKind<VxModelComponentTouch, VxComponentTouch>();
    registerComponentKind<VxModelComponentUIButton, VxComponentUIButton>();
}
