/*
 * Answers false for every hit, whatever its amount or delay.
 */
#include "components/VxComponentHealth.h"

bool VxComponentHealth::takeDamage(std::int32_t, float)
{
    return false;
}
