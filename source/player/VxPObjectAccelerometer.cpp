/*
 * Keeps the one tilt-control node, made on demand and deleted on request.
 */
#include "player/VxPObjectAccelerometer.h"

namespace {

VxPObjectAccelerometer* s_instance = nullptr;

} // namespace

VxPObjectAccelerometer* VxPObjectAccelerometer::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new VxPObjectAccelerometer();
    }
    return s_instance;
}

void VxPObjectAccelerometer::destroyInstance()
{
    VxPObjectAccelerometer* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

VxPObjectAccelerometer::~VxPObjectAccelerometer()
{
    // Deleting the node directly also clears the pointer, so getInstance never hands out a dead
    // one.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}
