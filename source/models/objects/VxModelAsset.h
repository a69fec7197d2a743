#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeShape;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelPolygon;
class VxModelSpriteContainer;

// The base of the game assets, the pieces that objects and entities are
// made from: a collision shape ("Collision Shape") and a collision group
// ("Collision Group", a text holding a number, mirrored as a number).
class VxModelAsset : public VxModelCompound {
    VX_DECLARE_MODEL_IDENTITY(VxModelAsset)

public:
    explicit VxModelAsset(const std::string& name);
    // Binds the members to the copy's attributes and takes the group number.
    VxModelAsset(const VxModelAsset& source);

    // The base reading (from a record, or from the dictionary form), then
    // the group number again.
    void unpackAttributes(const VxPackContext& context) override;
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // The base notification, then the group number again when the group
    // changed.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;
    // The model that supplies the idle frames: the frame source of the idle
    // animation, empty for an asset without one.
    virtual std::shared_ptr<VxModel> frameSource() const;

    // The number that "Collision Group" holds: leading blanks, a sign and
    // the digits up to the first other character; 0 for a text without a
    // number or with one beyond 32 bits.
    std::int32_t collisionGroupNumber() const { return m_collisionGroupNumber; }
    std::shared_ptr<VxModelPolygon> collisionShape() const;
    // Whether the asset can give a physics shape at that scale.
    bool hasValidCollisionShape(float scaleX, float scaleY) const;
    // Makes the collision shape a box (a circle for a circle shape) of that
    // size around -offset; an asset without a shape gets a new registered
    // polygon first.
    void setCollisionBox(const engine::Size& size, const engine::Vec2& offset);

    // The idle animation of the asset kinds (character: "Default Animation",
    // obstacle and power-up: "Idle Animation"); nothing on a bare asset.
    void setIdleAnimation(const std::shared_ptr<VxModelAnimation>& animation);
    // Makes the idle animation play the frame source (a sprite container)
    // and fits the collision box to its first frame; an empty source gives
    // a 10 x 10 box and leaves the animation.
    void setIdleAnimationFitted(const std::shared_ptr<VxModelSpriteContainer>& frameSource);

protected:
    // The attribute of the idle animation, or null.
    virtual VxAttributeAnimation* idleAnimationAttribute() const { return nullptr; }

    VxAttributeShape* m_collisionShape = nullptr;
    VxAttributeStringList* m_collisionGroup = nullptr;

private:
    void updateCollisionGroupNumber();

    std::int32_t m_collisionGroupNumber = 0;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAsset();
