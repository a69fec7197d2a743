#pragma once

#include "components/VxGraphComponent.h"

// Signals "Timeout" each time a randomised interval has run out (the next
// interval counts from that update: the overshoot is dropped) and sends the
// running time on "Time" every update.
class VxComponentTimer : public VxGraphComponent {
public:
    // Draws the first interval.
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    void update(float dt) override;

private:
    float interval() const;

    float elapsed_ = 0.0f;
    float countdown_ = 0.0f;
};
