/*
 * Pairs up operands that arrive at different times: receiveFloat stores each and marks it as
 * arrived, and update computes once both marks are set. Bools take the same path as numbers, as 1
 * or 0, so true plus true gives 2.
 */
#include "components/logic/VxComponentMath.h"

void VxComponentMath::setCompound(VxCompound* compound)
{
    VxComponent::setCompound(compound);
    valueA_ = floatSetting("A");
    valueB_ = floatSetting("B");
    const std::string text = textSetting("Operators");
    if (text == "kAdd") {
        operation_ = 0;
    } else if (text == "kSubtract") {
        operation_ = 1;
    }
}

void VxComponentMath::receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value)
{
    receiveFloat(sender, port, value ? 1.0f : 0.0f);
}

void VxComponentMath::receiveFloat(VxComponent*, VxBaseAttribute* port, float value)
{
    if (isPort(port, "A")) {
        valueA_ = value;
        hasA_ = true;
    } else if (isPort(port, "B")) {
        valueB_ = value;
        hasB_ = true;
    }
}

void VxComponentMath::update(float)
{
    if (!hasA_ || !hasB_) {
        return;
    }
    // Both marks are cleared before the send, so an operand that arrives during it counts towards
    // the next result.
    hasA_ = false;
    hasB_ = false;
    float result = 0.0f;
    if (operation_ == 0) {
        result = valueA_ + valueB_;
    } else if (operation_ == 1) {
        result = valueA_ - valueB_;
    }
    sendFloat(" ", result);
}
