#pragma once

#include "core/VxBaseModelGeneralSettings.h"
#include "core/VxModelIdentity.h"

#include <cstdint>
#include <memory>
#include <string>

// The game's general settings: one current instance, reached through
// shared(). Its clone is that instance: the settings are never copied.
//
// The loader thread replaces the instance when it reads a settings record
// while the main thread shows the loading screen: the process-wide pointer
// is read and written atomically, and the main thread makes no instance of
// its own while loading runs (it asks current()).
class VxModelGeneralSettings : public VxBaseModelGeneralSettings {
    VX_DECLARE_MODEL_TYPE()

public:
    // The current instance; made, given its self reference and registered
    // with the model store when there is none.
    static std::shared_ptr<VxModelGeneralSettings> shared();
    // The current instance, or empty: never makes one.
    static std::shared_ptr<VxModelGeneralSettings> current();
    // Unregisters the current instance and forgets it; nothing without one.
    static void resetShared();

    // The current instance, whatever the flags say.
    std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) override;

private:
    VxModelGeneralSettings() = default;
};

// The general settings' creator: the current instance (see shared()).
std::shared_ptr<VxModel> createVxModelGeneralSettings();
