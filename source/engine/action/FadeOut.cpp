/*
 * Makes fades that end at opacity 0, so a clone needs only the duration.
 */
#include "engine/action/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new FadeOut(duration);
    fade->autorelease();
    return fade;
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

} // namespace engine
