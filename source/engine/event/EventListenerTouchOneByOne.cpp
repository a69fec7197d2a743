/*
 * Creates touch listeners; the dispatcher calls their callbacks directly, not through onEvent.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne;
    listener->autorelease();
    return listener;
}

} // namespace engine
