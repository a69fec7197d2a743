/*
 * Ties six 2D model classes to the component classes that run them, with one registerComponentKind
 * call per pair. It keeps no state and no record of having run, so a second call registers the
 * same pairs again.
 */
#include "components/world2d/VxWorld2DKinds.h"

#include "components/VxComponentFactory.h"
#include "components/world2d/VxComponentHealth.h"
#include "components/world2d/VxComponentIsoJump.h"
#include "components/world2d/VxComponentMotor.h"
#include "components/world2d/VxComponentMove.h"
#include "components/world2d/VxComponentRotationMapper.h"
#include "components/world2d/VxComponentSlide.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentSlide.h"

void VxWorld2DKinds::registerAll()
{
    // The model class comes first and its component class second; a new kind needs its two
    // includes above and a line of its own here.
    registerComponentKind<VxModelComponentHealth, VxComponentHealth>();
    registerComponentKind<VxModelComponentIsoJump, VxComponentIsoJump>();
    registerComponentKind<VxModelComponentMotor, VxComponentMotor>();
    registerComponentKind<VxModelComponentMove, VxComponentMove>();
    registerComponentKind<VxModelComponentRotationMapper, VxComponentRotationMapper>();
    registerComponentKind<VxModelComponentSlide, VxComponentSlide>();
}
