#pragma once

#include "core/VxModelIdentity.h"
#include "models/screens/VxBaseModelScreenScene.h"

#include <memory>
#include <string>

// A 2D world screen.
class VxModelScreenScene : public VxBaseModelScreenScene {
    VX_DECLARE_MODEL_IDENTITY(VxModelScreenScene)

public:
    explicit VxModelScreenScene(const std::string& name) : VxBaseModelScreenScene(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelScreenScene();

// The first registered model of exactly the 2D world class whose "Key" is
// the text; else a new world with that key, registered at the end of its
// class.
std::shared_ptr<VxModelScreenScene> findOrCreateScreenScene(const std::string& key);
