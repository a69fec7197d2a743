#pragma once

#include "components/VxComponent.h"

#include <cstdint>

// The health of a 2D world object: what a contact's damage reaches. World
// objects find it among their components (VxPObject::healthComponent).
class VxComponentHealth : public VxComponent {
public:
    // Takes the damage after the delay (in seconds); answers whether it was
    // taken. This base keeps no health and takes nothing.
    virtual bool takeDamage(std::int32_t amount, float delay);
};
