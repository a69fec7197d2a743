#pragma once

#include "components/VxGraphComponent.h"

// Sends true on "Reached" once, in the first update in which the scene
// path has advanced past the entity's place on it less "Target" node units.
// The entity's place is measured at the first update (which enables the
// component) and kept. When "Reached" names no bool attribute for this
// component (an entity override of another type) it is marked reached and
// sends nothing. Without an owning entity or a scene path it does nothing.
class VxComponentDistance : public VxGraphComponent {
public:
    void update(float dt) override;

    bool reached() const { return reached_; }
    float entityPathDistance() const { return entityPathDistance_; }

private:
    float entityPathDistance_ = 0.0f;
    bool reached_ = false;
};
