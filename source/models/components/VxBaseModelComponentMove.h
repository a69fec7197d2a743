#pragma once

#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeShape;
class VxAttributeSound;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelPolygon;
class VxModelSound;

// The generated base of the 2D move action: when triggered it adds to or
// multiplies the velocity of an asset. Its velocities may be empty: an
// empty part keeps the asset's own. A new model refers to a polygon of its
// own as its collision shape until the connections pass names another. It
// has no identity of its own.
class VxBaseModelComponentMove : public VxModelComponent {
public:
    explicit VxBaseModelComponentMove(const std::string& name);
    VxBaseModelComponentMove(const VxBaseModelComponentMove& source);

    // The model's connections pass (from a record, or from the dictionary
    // form); when it made "Collision Shape" refer to another model, the one
    // referred to before leaves the model store.
    void unpackConnections(const VxPackContext& context) override;
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;

    std::shared_ptr<VxModelPolygon> collisionShape() const;
    std::shared_ptr<VxModelAnimation> animation() const;
    std::shared_ptr<VxModelSound> sound() const;
    bool activateOnRelease() const;
    bool forcedSwitchButton() const;
    engine::Vec2 linearVelocity() const;
    float angularVelocity() const;
    // Whether each part of the velocity is given: false only when the
    // attribute allows emptiness and the part is empty.
    bool hasLinearVelocityX() const;
    bool hasLinearVelocityY() const;
    bool hasAngularVelocity() const;
    // "kAdd" or "kMultiply".
    std::string mathematicalOperation() const;
    // The trigger: split at '-' with "kButton", "kSwitch" or "kSwipe" first,
    // or "kEventCollision", or "kEventStart".
    std::string event() const;
    std::string affectedAsset() const;
    // The text of "Affected asset" as a signed decimal id; 0 when it does not
    // begin with a number.
    std::int32_t affectedAssetId() const;
    float timeout() const;

protected:
    VxAttributeShape* m_collisionShape = nullptr;
    VxAttributeAnimation* m_animation = nullptr;
    VxAttributeSound* m_sound = nullptr;
    VxAttributeBool* m_activateOnRelease = nullptr;
    VxAttributeBool* m_forcedSwitchButton = nullptr;
    VxAttributePoint* m_linearVelocity = nullptr;
    VxAttributeFloat* m_angularVelocity = nullptr;
    VxAttributeStringList* m_mathematicalOperation = nullptr;
    VxAttributeStringList* m_event = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
    VxAttributeFloat* m_timeout = nullptr;
};
