#pragma once

#include "components/VxGraphComponent.h"

class VxAnimationCurve;

// Plays the curves of its own attributes: while playing (the enabled flag),
// each update sends "Out" (its value plus its curve) and "3D" (its animated
// value in node units) at the running time, for "Duration" seconds, then
// stops or, when "Looped", starts again. An unlinked "Play" plays from the
// start; a linked "Output" hands the node to the node it leads to, which
// then drives the curve.
class VxComponentAnimationCurve : public VxGraphComponent {
public:
    void setCompound(VxCompound* compound) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void update(float dt) override;

    // The curve of "Out" for state 0, or null.
    VxAnimationCurve* outCurve() const;

private:
    float time_ = 0.0f;
    bool started_ = false;
};
