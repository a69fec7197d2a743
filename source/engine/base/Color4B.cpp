/*
 * Defines the named colours, all fully opaque, and the conversion from float channels.
 */
#include "engine/base/Color4B.h"

#include "engine/base/Color4F.h"
#include "engine/base/ColorChannel.h"

namespace engine {

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
// Matches Color4F::GRAY after conversion: 0.65 * 255 is 165.75, which rounds to 166.
const Color4B Color4B::GRAY(166, 166, 166, 255);

// Alpha is clamped and scaled like the colours, so 1.5 gives 255.
Color4B::Color4B(const Color4F& c)
    : r(channelToByte(c.r)), g(channelToByte(c.g)), b(channelToByte(c.b)), a(channelToByte(c.a))
{
}

} // namespace engine
