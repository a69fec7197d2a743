#pragma once

#include "components/VxGraphComponent.h"

// Adds or subtracts its two operands: one result on " " per update in which
// both have arrived since the last result (an operand that arrives twice
// counts once, with its last value).
class VxComponentMath : public VxGraphComponent {
public:
    // Takes the operands' current values and the operator.
    void setCompound(VxCompound* compound) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value) override;
    void update(float dt) override;

private:
    float valueA_ = 0.0f;
    float valueB_ = 0.0f;
    bool hasA_ = false;
    bool hasB_ = false;
    // 0 add, 1 subtract, -1 none (every result 0).
    int operation_ = -1;
};
