#pragma once

#include "components/VxGraphComponent.h"

// Gathers three numbers into a 3D vector: at most one vector on "out3D" per
// update, with every coordinate received so far.
class VxComponentConverter : public VxGraphComponent {
public:
    void receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value) override;
    void update(float dt) override;

private:
    engine::Vec3 vector_;
    bool changed_ = false;
};
