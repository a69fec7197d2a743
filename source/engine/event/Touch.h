#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

// One finger (or the left mouse button) on the screen, from its touch-began
// to its touch-ended. Locations are in design units: getLocation has its
// origin at the bottom left, the ...InView forms at the top left.
class Touch : public Ref {
public:
    // How a layer wants its touches (the engine delivers them one by one).
    enum class DispatchMode { ALL_AT_ONCE, ONE_BY_ONE };

    Touch() = default;

    int getID() const { return _id; }

    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getLocationInView() const { return _locationInView; }
    Vec2 getPreviousLocationInView() const { return _previousLocationInView; }
    Vec2 getStartLocationInView() const { return _startLocationInView; }
    // Movement since the previous location (bottom-left origin).
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Where the touch is now: its view location and the height of the design
    // area, which turns it into the bottom-left form. The first call sets the
    // start; later ones keep the previous location.
    void setTouchInfo(int id, const Vec2& locationInView, float viewHeight);

private:
    int _id = 0;
    bool _started = false;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
    Vec2 _locationInView;
    Vec2 _previousLocationInView;
    Vec2 _startLocationInView;
};

} // namespace engine
