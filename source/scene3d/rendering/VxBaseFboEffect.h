#pragma once

#include <cstdint>

class VxFboRing;

// A full-screen effect a post-effects pass applies to the scene's picture:
// it draws from the ring's current target into the next ones. Configured
// effects are enabled; the pass runs only those.
class VxBaseFboEffect {
public:
    VxBaseFboEffect() = default;
    virtual ~VxBaseFboEffect() = default;
    VxBaseFboEffect(const VxBaseFboEffect&) = delete;
    VxBaseFboEffect& operator=(const VxBaseFboEffect&) = delete;

    // The hash of the effect's class.
    virtual std::uint32_t typeHash() const = 0;
    // Nothing without a current target.
    virtual void apply(VxFboRing& ring) = 0;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = false;
};
