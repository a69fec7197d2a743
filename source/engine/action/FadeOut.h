#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the target to opacity 0.
class FadeOut : public FadeTo {
public:
    // Autoreleased.
    static FadeOut* create(float duration);

    FadeOut* clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace engine
