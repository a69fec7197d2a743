/*
 * Records a reported position in both view and bottom-left form, first shifting the old current
 * position into the previous one; with viewHeight 640, a view y of 100 becomes 540.
 */
#include "engine/event/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& locationInView, float viewHeight)
{
    _id = id;
    Vec2 location(locationInView.x, viewHeight - locationInView.y);
    if (!_started) {
        _started = true;
        _startLocationInView = _previousLocationInView = locationInView;
        _startLocation = _previousLocation = location;
    } else {
        _previousLocationInView = _locationInView;
        _previousLocation = _location;
    }
    _locationInView = locationInView;
    _location = location;
}

} // namespace engine
