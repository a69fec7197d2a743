#include "bindings/VxJsGlobalFunctions.h"

#include "bindings/VxJsConversions.h"
#include "engine/base/Color3B.h"
#include "engine/math/Vec3.h"

#include <js/Conversions.h>
#include <jsapi.h>

#include <cmath>
#include <cstdint>

// The point at t on the cubic Bezier curve through four 3D points.
bool VxJsGlobalFunctions::jsBezierPoint(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() != 5) {
        return true;
    }
    double t = 0.0;
    if (!JS::ToNumber(cx, args[0], &t)) {
        return false;
    }
    engine::Vec3 p[4];
    for (unsigned i = 0; i < 4; ++i) {
        if (!jsValueToVec3(cx, args[i + 1], &p[i])) {
            // A point that is not an object gives no result; a failing
            // property read is the script's own error.
            return !JS_IsExceptionPending(cx);
        }
    }
    float u = static_cast<float>(t);
    float v = 1.0f - u;
    engine::Vec3 point =
        p[0] * (v * v * v) + p[1] * (3.0f * v * v * u) + p[2] * (3.0f * v * u * u) + p[3] * (u * u * u);
    args.rval().setObjectOrNull(vec3ToJs(cx, point));
    return true;
}

namespace {

// trunc(x * 255) kept to its low 8 bits; 0 for values without one.
uint8_t colourChannel(float x)
{
    float scaled = std::trunc(x * 255.0f);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18f) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

engine::Color3B hsvToRgb(float h, float s, float v)
{
    if (s <= 0.0f) {
        uint8_t c = colourChannel(v);
        return engine::Color3B(c, c, c);
    }
    float hue = h * 360.0f;
    if (hue >= 360.0f) {
        hue = 0.0f;
    }
    hue /= 60.0f;
    // Outside any range of ints the sector is none of 0 to 4.
    int sector = std::isfinite(hue) && std::fabs(hue) < 1.0e9f ? static_cast<int>(hue) : -1;
    float f = hue - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float w = v * (1.0f - s * (1.0f - f));
    // Red, green and blue of each sector, as indexes into {v, p, q, w}; any
    // other sector is the sixth.
    enum { kV, kP, kQ, kW };
    static constexpr int kSectors[6][3] = {{kV, kW, kP}, {kQ, kV, kP}, {kP, kV, kW},
                                           {kP, kQ, kV}, {kW, kP, kV}, {kV, kP, kQ}};
    const float values[4] = {v, p, q, w};
    const int* channels = kSectors[sector >= 0 && sector <= 4 ? sector : 5];
    return engine::Color3B(colourChannel(values[channels[0]]), colourChannel(values[channels[1]]),
                           colourChannel(values[channels[2]]));
}

} // namespace

bool VxJsGlobalFunctions::jsHsvToRgb(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 3) {
        JS_ReportErrorUTF8(cx, "expecting 3 arguments - H, S, V");
        return false;
    }
    double hsv[3];
    for (unsigned i = 0; i < 3; ++i) {
        if (!JS::ToNumber(cx, args[i], &hsv[i])) {
            return false;
        }
    }
    engine::Color3B colour =
        hsvToRgb(static_cast<float>(hsv[0]), static_cast<float>(hsv[1]), static_cast<float>(hsv[2]));
    args.rval().setObjectOrNull(color3BToJs(cx, colour));
    return true;
}
