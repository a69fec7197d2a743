#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxModelAnimation;
class VxModelAssetCharacter;
class VxModelSound;

// A character placed in a 2D world. It keeps nothing of its own: every
// getter reads its character asset afresh, and answers false, 0 or empty
// while "Asset" is not exactly a character asset.
class VxModelObjectAssetCharacter : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetCharacter)

public:
    explicit VxModelObjectAssetCharacter(const std::string& name) : VxModelObjectAsset(name) {}

    // The asset when its class is exactly the character asset, else empty.
    std::shared_ptr<VxModelAssetCharacter> characterAsset() const;

    bool autoTilt() const;
    std::shared_ptr<VxModelAnimation> bulletAnimation() const;
    bool castShadow() const;
    std::shared_ptr<VxModelAnimation> defeatedAnimation() const;
    float cameraFlash() const;
    float cameraShake() const;
    float fallAttribute() const;
    std::shared_ptr<VxModelSound> defeatedSound() const;
    std::shared_ptr<VxModelSound> groundCollision() const;
    std::shared_ptr<VxModelAnimation> defaultAnimation() const;
    std::shared_ptr<VxModelAnimation> jumpAnimation() const;
    std::shared_ptr<VxModelSound> jumpSound() const;
    std::shared_ptr<VxModelAnimation> moveAnimation() const;
    std::shared_ptr<VxModelSound> shootSound() const;
    std::shared_ptr<VxModelAnimation> shootingAnimation() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetCharacter();
