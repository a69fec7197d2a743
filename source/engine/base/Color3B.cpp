/*
 * Defines the named opaque colours and the conversions that drop alpha, with float channels going
 * through channelToByte.
 */
#include "engine/base/Color3B.h"

#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"
#include "engine/base/ColorChannel.h"

namespace engine {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::BLACK(0, 0, 0);
// Color4F::ORANGE converts to a green of 128 (0.5 * 255 + 0.5 = 128), so it does not compare equal
// to this.
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

Color3B::Color3B(const Color4F& c) : r(channelToByte(c.r)), g(channelToByte(c.g)), b(channelToByte(c.b)) {}

} // namespace engine
