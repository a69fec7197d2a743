#pragma once

#include "components/VxGraphComponent.h"

class VxSound;

// Plays its "Sound" when "Enable" turns true (in the next update) and stops
// it, or pauses it when "Looped", on the third update after "Enable" turns
// false; a true meanwhile cancels that. With "Overlapping" (and not
// "Looped") each true starts a one-shot sound of its own that frees itself.
// Sounds are of the game-world group, which the scene pauses with itself.
class VxComponentSound : public VxGraphComponent {
public:
    // Releases the held sound.
    ~VxComponentSound() override;

    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void update(float dt) override;

    // The sound held between plays, or null.
    VxSound* sound() const { return sound_; }

private:
    VxSound* sound_ = nullptr;
    bool pausedByComponent_ = false;
    bool playRequested_ = false;
    int stopCountdown_ = -1;
};
