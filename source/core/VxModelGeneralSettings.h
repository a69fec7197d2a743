#pragma once

#include "core/VxModel.h"
#include "core/VxModelIdentity.h"

#include <cstdint>
#include <memory>
#include <string>

// The game's general settings: one current instance, reached through
// shared(). Its clone is that instance: the settings are never copied.
class VxModelGeneralSettings : public VxModel {
    VX_DECLARE_MODEL_TYPE()

public:
    // The current instance; made, given its self reference and registered
    // with the model store when there is none.
    static std::shared_ptr<VxModelGeneralSettings> shared();
    // Unregisters the current instance and forgets it; nothing without one.
    static void resetShared();

    // The current instance, whatever the flags say.
    std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) override;

private:
    VxModelGeneralSettings();
};

// The general settings' creator: the current instance (see shared()).
std::shared_ptr<VxModel> createVxModelGeneralSettings();
