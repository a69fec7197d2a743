#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxBaseModelScreen.h"

#include <memory>
#include <string>

// An interface screen.
class VxModelScreen : public VxBaseModelScreen {
    VX_DECLARE_MODEL_IDENTITY(VxModelScreen)

public:
    explicit VxModelScreen(const std::string& name) : VxBaseModelScreen(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScreen();

// The first registered model of exactly the screen class that has the model
// as a direct child, or empty.
std::shared_ptr<VxModelScreen> findScreenContaining(const std::shared_ptr<VxModel>& model);

// The first registered model of exactly the screen class whose "Key" is the
// text; else a new screen with that key, registered at the end of its class.
std::shared_ptr<VxModelScreen> findOrCreateScreen(const std::string& key);
