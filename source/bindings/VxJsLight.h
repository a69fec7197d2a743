#pragma once

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

#include <initializer_list>

struct JSClass;

namespace engine {
struct Vec3;
}

// The natives that the light classes "Sun", "Point Light" and "Spot Light"
// share. Each takes a `this` of the classes that bind it and no other (a
// TypeError otherwise); a wrong count reports the message and fails, a gone
// light entity reports "null reference" and fails.
//
// Positions cross in script units (node units / 50), rotations as the node
// keeps its Euler degrees; colour, intensity, range and cut-off angle are
// the light's own values, written as they come (no clamping). The node that
// turns is the entity node of a point or spot light (the light is its child)
// and the sun's light itself: the sun node holds the shadow camera and does
// not turn its directional light.
class VxJsLight {
public:
    // Bound in all three classes.
    static bool rotation(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool color(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool intensity(JSContext* cx, unsigned argc, JS::Value* vp);

    // Bound in "Point Light" and "Spot Light".
    static bool position(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool range(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setRange(JSContext* cx, unsigned argc, JS::Value* vp);
    // Flags the entity: the scene takes it out in its next frame.
    static bool remove(JSContext* cx, unsigned argc, JS::Value* vp);
    // True once the entity is gone (never "null reference").
    static bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp);

    // Bound in "Spot Light".
    static bool cutOffAngle(JSContext* cx, unsigned argc, JS::Value* vp);
    static bool setCutOffAngle(JSContext* cx, unsigned argc, JS::Value* vp);

    // The setters whose messages differ by class, for the classes' own
    // natives: `this` of one of the classes.
    // One Vec3 object (any other value gives (0, 0, 0)), each angle folded.
    static bool setRotationOf(JSContext* cx, unsigned argc, JS::Value* vp,
                              std::initializer_list<const JSClass*> classes, const char* message);
    // One Quaternion (or x, y, z, w) object; one that cannot be read logs
    // "[Quaternion] Error parsing arguments" and sets the identity.
    static bool setRotationQuatOf(JSContext* cx, unsigned argc, JS::Value* vp,
                                  std::initializer_list<const JSClass*> classes, const char* message);
    // One Vec3 object of red, green, blue (0 to 1; any other value gives
    // (0, 0, 0)).
    static bool setColorOf(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes,
                           const char* message);
    static bool setIntensityOf(JSContext* cx, unsigned argc, JS::Value* vp,
                               std::initializer_list<const JSClass*> classes, const char* message);

    // A placed light's class ("Point Light", "Spot Light") with the
    // messages of its own setColor and setIntensity.
    template <const JSClass* jsClass, const char* colorMessage, const char* intensityMessage>
    struct Placed {
        static bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
        {
            return setColorOf(cx, argc, vp, {jsClass}, colorMessage);
        }
        static bool setIntensity(JSContext* cx, unsigned argc, JS::Value* vp)
        {
            return setIntensityOf(cx, argc, vp, {jsClass}, intensityMessage);
        }
        static bool declare(JSContext* cx, JS::HandleObject global)
        {
            return declarePlaced(cx, global, jsClass, setColor, setIntensity);
        }
    };

    // Declares "Point Light" or "Spot Light" on the global object with the
    // functions of their list, in its order (the spot light's with its
    // cut-off angle): the shared natives and the class's own setColor and
    // setIntensity.
    static bool declarePlaced(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative setColor,
                              JSNative setIntensity);

    // The rotation a light is turned to (foldRotation of the conversions).
    static engine::Vec3 foldRotation(const engine::Vec3& degrees);
};
