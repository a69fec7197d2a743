#pragma once

#include <js/TypeDecls.h>

// The global functions of the script interface that the script host defines
// after its own: bezierPoint and HSVtoRGB.
class VxJsGlobalFunctions {
public:
    // bezierPoint(t, p0, p1, p2, p3): the point at t on the cubic Bezier
    // curve through four 3D points.
    static bool jsBezierPoint(JSContext* cx, unsigned argc, JS::Value* vp);
    // HSVtoRGB(h, s, v): the colour of hue, saturation and value (0 to 1).
    static bool jsHsvToRgb(JSContext* cx, unsigned argc, JS::Value* vp);
};
