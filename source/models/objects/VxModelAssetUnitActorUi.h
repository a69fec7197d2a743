#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelAssetUnitActor.h"

#include <memory>
#include <string>

class VxModelSpriteContainer;

// A unit actor of the interface. It owns a picture of its own: a sprite
// container with one sprite, made with the model, never registered nor
// written; a copy gets a deep copy of the source's picture.
class VxModelAssetUnitActorUi : public VxModelAssetUnitActor {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetUnitActorUi)

public:
    explicit VxModelAssetUnitActorUi(const std::string& name);
    VxModelAssetUnitActorUi(const VxModelAssetUnitActorUi& source);

    // The picture.
    std::shared_ptr<VxModel> frameSource() const override;

private:
    std::shared_ptr<VxModel> m_picture;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetUnitActorUi();
