#pragma once

#include "engine/action/ActionInterval.h"

#include <cstdint>

namespace engine {

// Changes the target's opacity from what it is at the start to a value,
// evenly over the duration (truncated to whole steps).
class FadeTo : public ActionInterval {
public:
    // Autoreleased.
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t _toOpacity;
    uint8_t _fromOpacity = 255;
};

} // namespace engine
