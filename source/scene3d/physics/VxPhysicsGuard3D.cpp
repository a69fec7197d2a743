#include "scene3d/physics/VxPhysicsGuard3D.h"

#include "core/VxDataRepair.h"

#include <cmath>

bool VxPhysicsGuard3D::usable(float value, float bound)
{
    return std::isfinite(value) && std::fabs(value) <= bound;
}

bool VxPhysicsGuard3D::usable(const btVector3& value, float bound)
{
    return usable(value.x(), bound) && usable(value.y(), bound) && usable(value.z(), bound);
}

bool VxPhysicsGuard3D::usable(const engine::Vec3& value, float bound)
{
    return usable(value.x, bound) && usable(value.y, bound) && usable(value.z, bound);
}

bool VxPhysicsGuard3D::usableTimeWarp(float value)
{
    return std::isfinite(value) && value >= kMinTimeWarp && value <= kMaxTimeWarp;
}

void VxPhysicsGuard3D::logMended(const VxModel& model, const char* attribute)
{
    VxDataRepair::reportDefault("VxPhysicsGuard3D", model, attribute);
}

float VxPhysicsGuard3D::fromData(float value, float fallback, float bound, const VxModel& model, const char* attribute)
{
    if (usable(value, bound)) {
        return value;
    }
    logMended(model, attribute);
    return fallback;
}

engine::Vec3 VxPhysicsGuard3D::fromData(const engine::Vec3& value, const engine::Vec3& fallback, float bound,
                                        const VxModel& model, const char* attribute)
{
    if (usable(value, bound)) {
        return value;
    }
    logMended(model, attribute);
    return fallback;
}
