#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxModelScreen.h"

#include <memory>
#include <string>

// The loading screen. Its "Load" is an output link keeping one connection:
// the first place the game opens once loading ends.
class VxModelScreenStart : public VxModelScreen {
    VX_DECLARE_MODEL_IDENTITY(VxModelScreenStart)

public:
    explicit VxModelScreenStart(const std::string& name);
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScreenStart();
