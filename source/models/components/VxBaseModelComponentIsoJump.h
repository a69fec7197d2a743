#pragma once

#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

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

// The generated base of the 2D character's jump: velocity, gravity, timing,
// count, trigger, collision shape, animations and sounds. A new model refers
// to a polygon of its own as its collision shape until the connections pass
// names another. It has no identity of its own.
class VxBaseModelComponentIsoJump : public VxModelComponent {
public:
    explicit VxBaseModelComponentIsoJump(const std::string& name);
    VxBaseModelComponentIsoJump(const VxBaseModelComponentIsoJump& source);

    // The model's connections pass (from a record, or from the dictionary
    // form); when it made "Collision Shape" refer to another model, the one
    // referred to before leaves the model store.
    void unpackConnections(const VxPackContext& context) override;
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;

    engine::Vec2 jumpVelocity() const;
    engine::Vec2 jumpGravity() const;
    float jumpSpeed() const;
    float jumpDuration() const;
    float jumpTimeout() const;
    float jumpCount() const;
    bool continuousJump() const;
    bool activateOnRelease() const;
    // The trigger: split at '-', its first field "kButton", "kSwitch" or
    // "kSwipe".
    std::string event() const;
    bool syncronizeAnimation() const;
    std::shared_ptr<VxModelPolygon> collisionShape() const;
    std::shared_ptr<VxModelAnimation> animation() const;
    std::shared_ptr<VxModelAnimation> ground() const;
    std::shared_ptr<VxModelSound> jumpSound() const;
    std::shared_ptr<VxModelSound> doubleJumpSound() const;

protected:
    VxAttributePoint* m_jumpVelocity = nullptr;
    VxAttributePoint* m_jumpGravity = nullptr;
    VxAttributeFloat* m_jumpSpeed = nullptr;
    VxAttributeFloat* m_jumpDuration = nullptr;
    VxAttributeFloat* m_jumpTimeout = nullptr;
    VxAttributeFloat* m_jumpCount = nullptr;
    VxAttributeBool* m_continuousJump = nullptr;
    VxAttributeBool* m_activateOnRelease = nullptr;
    VxAttributeStringList* m_event = nullptr;
    VxAttributeBool* m_syncronizeAnimation = nullptr;
    VxAttributeShape* m_collisionShape = nullptr;
    VxAttributeAnimation* m_animation = nullptr;
    VxAttributeAnimation* m_ground = nullptr;
    VxAttributeSound* m_jumpSound = nullptr;
    VxAttributeSound* m_doubleJumpSound = nullptr;
};
