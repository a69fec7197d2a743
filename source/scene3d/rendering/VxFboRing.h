#pragma once

class VxFboTarget;

// The ring of render targets a post-effects pass draws through: each step
// reads the current target and draws into the next.
class VxFboRing {
public:
    virtual ~VxFboRing() = default;

    // The target drawn last, or null.
    virtual VxFboTarget* current() const = 0;
    // Ends the current target (when there is one), moves to the next one
    // (from the last back to the first), begins it and returns it.
    virtual VxFboTarget* advance() = 0;
};
