/*
 * Tests numbers against finite bounds before they go to the physics, and reports those that fail.
 * Values from game data pass through fromData, which swaps a bad one for the caller's fallback,
 * while script setters test with usable or usableTimeWarp and can report through logRefused. A
 * vector is usable only when all three components are.
 */
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModel.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

bool VxPhysicsGuard3D::usable(float value, float bound)
{
    // The bound is inclusive and applies to both signs: with 1e6, -1e6 passes, and NaN or infinity
    // fails.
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

namespace {

// Whether the refusal of that call for the model is new (and from now on it
// is not). Main thread only, as every 3D scene.
bool firstRefusal(const VxModel& model, const char* call)
{
    // The set lives as long as the process and keys on the text of the call, not its pointer, so
    // equal names from different places count as one.
    static std::set<std::pair<std::uint32_t, std::string>> logged;
    return logged.emplace(model.id(), call).second;
}

} // namespace

void VxPhysicsGuard3D::logMended(const VxModel& model, const char* attribute)
{
    VxDataRepair::reportDefault("VxPhysicsGuard3D", model, attribute);
}

void VxPhysicsGuard3D::logRefused(const VxModel& model, const char* call)
{
    if (firstRefusal(model, call)) {
        log("[VxPhysicsGuard3D] %s %u \"%s\": %s refused: a number that is not finite or beyond the physics bounds",
            model.className().c_str(), model.id(), model.name().c_str(), call);
    }
}

float VxPhysicsGuard3D::fromData(float value, float fallback, float bound, const VxModel& model, const char* attribute)
{
    if (usable(value, bound)) {
        return value;
    }
    // The fallback is returned untested, so the caller must pass a usable one.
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
