#pragma once

#include "components/VxGraphComponent.h"

class VxFboPostEffectsPass;

// Hands its model's effect settings to the post-effects pass of the running
// 3D scene: at start when "Enabled" is true and nothing drives it, and on
// every value "Enabled" receives (false switches the effects off). Without
// a running scene or without such a pass in its list it changes nothing. It
// needs no owning entity.
class VxComponentPostEffects : public VxGraphComponent {
public:
    void start() override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    // The first pass of the running scene's list that is a post-effects
    // pass, or null.
    static VxFboPostEffectsPass* findPass();
};
