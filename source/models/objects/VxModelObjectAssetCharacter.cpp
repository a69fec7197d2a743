/*
 * Lets a placed character answer for its settings, animations and sounds by passing each question
 * to its character asset. The getters share one path: characterAsset() resolves and checks the
 * reference, then valueFrom() calls the matching asset getter or gives the type's empty value.
 * Nothing is cached, so two calls in a row can answer from different assets if the reference
 * changes between them.
 */
#include "models/objects/VxModelObjectAssetCharacter.h"

#include "core/VxModelCast.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetCharacter, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetCharacter()
{
    return adoptModel(new VxModelObjectAssetCharacter(""));
}

// The exact class matters here. With an asset of another class in "Asset", this gives empty,
// cameraShake() gives 0 and jumpSound() gives empty, while the inherited frameSource() still
// answers from that asset.
std::shared_ptr<VxModelAssetCharacter> VxModelObjectAssetCharacter::characterAsset() const
{
    return modelCast<VxModelAssetCharacter>(asset());
}

// False can mean that the asset's flag is off or that there is no character asset;
// characterAsset() tells the two apart.
bool VxModelObjectAssetCharacter::autoTilt() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::autoTilt);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::bulletAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::bulletAnimation);
}

bool VxModelObjectAssetCharacter::castShadow() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::castShadow);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::defeatedAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::defeatedAnimation);
}

// As with the flags, 0 is also the answer without a character asset.
float VxModelObjectAssetCharacter::cameraFlash() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::cameraFlash);
}

float VxModelObjectAssetCharacter::cameraShake() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::cameraShake);
}

float VxModelObjectAssetCharacter::fallAttribute() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::fallAttribute);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetCharacter::defeatedSound() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::defeatedSound);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetCharacter::groundCollision() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::groundCollision);
}

// Separate from the inherited frameSource(), which asks any kind of asset for its frames; this one
// needs a character asset.
std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::defaultAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::defaultAnimation);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::jumpAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::jumpAnimation);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetCharacter::jumpSound() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::jumpSound);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::moveAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::moveAnimation);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetCharacter::shootSound() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::shootSound);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetCharacter::shootingAnimation() const
{
    return valueFrom(characterAsset(), &VxModelAssetCharacter::shootingAnimation);
}
