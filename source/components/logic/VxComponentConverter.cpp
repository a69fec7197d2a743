/*
 * Stores each coordinate as it arrives and leaves the sending to update; a coordinate not received
 * again keeps its last value.
 */
#include "components/logic/VxComponentConverter.h"

void VxComponentConverter::receiveFloat(VxComponent*, VxBaseAttribute* port, float value)
{
    if (isPort(port, "inXFloat")) {
        vector_.x = value;
    } else if (isPort(port, "inYFloat")) {
        vector_.y = value;
    } else if (isPort(port, "inZFloat")) {
        vector_.z = value;
    } else {
        return;
    }
    changed_ = true;
}

void VxComponentConverter::update(float)
{
    if (changed_) {
        // Cleared before the send, so a coordinate arriving during it counts for the next update.
        changed_ = false;
        sendVec3("out3D", vector_);
    }
}
