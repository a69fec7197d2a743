#pragma once

#include "../VxWindowFixture.h"
#include "core/VxModelGeneralSettings.h"
#include "player/world2d/VxPGameplaySettings.h"

#include <cstdlib>

namespace playertest {

// A 1136 × 640 window, silent audio, and the general settings and the
// gameplay settings taken anew from their defaults.
class VxWorldSettingsFixture : public VxWindowFixture<> {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        VxWindowFixture::SetUp();
        VxModelGeneralSettings::resetShared();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
    }
};

} // namespace playertest
