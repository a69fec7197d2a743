#pragma once

#include "core/VxModelIdentity.h"
#include "models/VxModelAssetUnitActor.h"

#include <memory>
#include <string>

// A unit actor asset of the interface.
class VxModelAssetUnitActorUi : public VxModelAssetUnitActor {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetUnitActorUi)

public:
    explicit VxModelAssetUnitActorUi(const std::string& name) : VxModelAssetUnitActor(name) {}
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetUnitActorUi();
