/*
 * Declares a character asset as a layer over VxModelAsset whose added state is nothing but
 * pointers to attributes. The constructors fill the pointers, and the public getters hand out
 * values rather than the attributes themselves. Derived classes can reach the attributes directly,
 * since the pointers are protected.
 */
#pragma once

#include "models/objects/VxModelAsset.h"

#include <memory>
#include <string>

// Forward declarations are enough, as the header only keeps pointers to the attribute types and
// names the model types inside shared_ptr; the source file includes the full definitions before it
// creates or reads attributes.
class VxAttributeAnimation;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSound;
class VxAttributeString;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelSound;

// The attributes of a character asset after the asset's: its animations
// ("Default Animation" is the idle one), its sounds, its camera effects,
// "Cast Shadow" (true) and "Auto Tilt", and the store's data ("Purchase
// Method", "Ad Network", "Store Identifier", "Web Link", "Price").
class VxBaseModelAssetCharacter : public VxModelAsset {
public:
    explicit VxBaseModelAssetCharacter(const std::string& name);
    VxBaseModelAssetCharacter(const VxBaseModelAssetCharacter& source);

    std::shared_ptr<VxModelAnimation> defaultAnimation() const;
    std::shared_ptr<VxModelAnimation> shootingAnimation() const;
    std::shared_ptr<VxModelSound> groundCollision() const;
    std::shared_ptr<VxModelSound> jumpSound() const;
    std::shared_ptr<VxModelSound> shootSound() const;
    float gameOverDelay() const;
    float cameraShake() const;
    float cameraFlash() const;
    bool castShadow() const;
    float price() const;
    std::string webLink() const;
    // "Purchase Method": "kFree", "kInGameCurrency", "kInAppPurchase",
    // "kRewardedVideos" or "kWebLink".
    std::string purchaseMethod() const;
    std::string storeIdentifier() const;

    std::shared_ptr<VxModelAnimation> bulletAnimation() const;
    std::shared_ptr<VxModelAnimation> jumpAnimation() const;
    std::shared_ptr<VxModelAnimation> moveAnimation() const;
    std::shared_ptr<VxModelAnimation> defeatedAnimation() const;
    std::shared_ptr<VxModelSound> defeatedSound() const;
    float fallAttribute() const;
    bool autoTilt() const;

protected:
    // Tells the asset base which attribute plays the idle animation's part. A call made while
    // VxModelAsset is still being constructed does not arrive here, because virtual calls then
    // stop at the class under construction.
    VxAttributeAnimation* idleAnimationAttribute() const override { return m_defaultAnimation; }

    // Copying initialises the members in this order of declaration, so a new pointer belongs at
    // the same place in the copy constructor's list; left out there, it would stay null in copies.
    VxAttributeAnimation* m_defaultAnimation = nullptr;
    VxAttributeAnimation* m_shootingAnimation = nullptr;
    VxAttributeAnimation* m_bulletAnimation = nullptr;
    VxAttributeAnimation* m_jumpAnimation = nullptr;
    VxAttributeAnimation* m_moveAnimation = nullptr;
    VxAttributeAnimation* m_defeatedAnimation = nullptr;
    VxAttributeSound* m_groundCollision = nullptr;
    VxAttributeSound* m_jumpSound = nullptr;
    VxAttributeSound* m_shootSound = nullptr;
    VxAttributeSound* m_defeatedSound = nullptr;
    VxAttributeFloat* m_gameOverDelay = nullptr;
    VxAttributeFloat* m_cameraShake = nullptr;
    VxAttributeFloat* m_cameraFlash = nullptr;
    VxAttributeFloat* m_fallAttribute = nullptr;
    VxAttributeBool* m_castShadow = nullptr;
    VxAttributeBool* m_autoTilt = nullptr;
    VxAttributeStringList* m_purchaseMethod = nullptr;
    // Has no getter above; derived classes can use the pointer.
    VxAttributeStringList* m_adNetwork = nullptr;
    VxAttributeString* m_storeIdentifier = nullptr;
    VxAttributeString* m_webLink = nullptr;
    VxAttributeFloat* m_price = nullptr;
};
