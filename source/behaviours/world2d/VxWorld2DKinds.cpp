/*
 * Links each 2D world model component class to the behaviour class that carries it out, so that
 * the component factory can work from the registered pairs without naming these classes itself.
 */
#include "behaviours/world2d/VxWorld2DKinds.h"

#include "behaviours/world2d/VxComponentHealth.h"
#include "behaviours/world2d/VxComponentIsoJump.h"
#include "behaviours/world2d/VxComponentMotor.h"
#include "behaviours/world2d/VxComponentMove.h"
#include "behaviours/world2d/VxComponentRotationMapper.h"
#include "behaviours/world2d/VxComponentSlide.h"
#include "components/VxComponentFactory.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentSlide.h"

// In each call the model class comes first and its behaviour second. A new 2D behaviour needs both
// headers included above and a line here; without that line this function does not register it.
void VxWorld2DKinds::registerAll()
{
    registerComponentKind<VxModelComponentHealth, VxComponentHealth>();
    registerComponentKind<VxModelComponentIsoJump, VxComponentIsoJump>();
    registerComponentKind<VxModelComponentMotor, VxComponentMotor>();
    registerComponentKind<VxModelComponentMove, VxComponentMove>();
    registerComponentKind<VxModelComponentRotationMapper, VxComponentRotationMapper>();
    registerComponentKind<VxModelComponentSlide, VxComponentSlide>();
}
