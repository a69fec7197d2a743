#pragma once

#include "components/VxComponent.h"
#include "engine/base/Color4F.h"
#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <memory>

class VxModelAnimation;
class VxModelComponentAnimation;
class VxPAnimationObject;

// Shows a 2D frame animation on the asset entity that owns it: a 2D
// animation player hung under the entity, flat at "Depth Order", or in "3D
// Mode" inside a container that faces the camera (a billboard, unless the
// scene draws in 2D only) or stays in the entity's 3D space (an empty 3D
// sprite, two-sided on request). "End" is sent each time the animation wraps.
//
// Without an animation with frames, or in the scene's own container, there
// is no player: signals and node setters do nothing (the stored values
// still change), the depth is the largest float and the boxes are empty. The
// player and its container are held here and taken out of the scene graph
// when the component goes. The twin is of the class "AnimationComponent".
class VxComponentAnimation : public VxComponent {
public:
    VxComponentAnimation();
    ~VxComponentAnimation() override;

    void setCompound(VxCompound* compound) override;
    void update(float dt) override;
    // True restarts the player from its first frame and shows it; false hides it.
    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    // The player's position z in 3D mode, else the model's "Depth Order";
    // the largest float without a player.
    float globalDepth() const override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    // "Rotation 3D" turns the player.
    void receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value) override;
    engine::Node* animationNode() const override;

    void setAnimation(const std::shared_ptr<VxModelAnimation>& animation);
    void set3DMode(bool mode3D);
    void setBillboard(bool billboard);
    // Channels 0 to 255.
    void setColor(const engine::Color4F& color);
    void setDepthOrder(std::int32_t order);
    void setPosition(const engine::Vec3& position);
    void setRotation(const engine::Vec3& degrees);
    void setScale(const engine::Vec2& scale);

    const std::shared_ptr<VxModelAnimation>& animationModel() const { return animationModel_; }
    const engine::Vec3& position() const { return position_; }
    const engine::Vec3& rotation() const { return rotation_; }
    const engine::Vec2& scale() const { return scale_; }
    const engine::Color4F& color() const { return color_; }
    std::int32_t depthOrder() const { return depthOrder_; }
    bool is3DMode() const { return mode3D_; }
    bool isBillboard() const { return billboard_; }

    // The player's rectangle as a flat box in model units (÷ 50); empty without a player.
    engine::AABB localAABB() const;
    engine::AABB transformedAABB() const override;
    engine::AABB worldAABB() const override;
    engine::OBB transformedOBB() const;
    engine::OBB worldOBB() const;

    // The node the player hangs in when in 3D mode (a billboard or a 3D sprite), or null.
    engine::Node* container() const { return container_; }

private:
    std::shared_ptr<VxModelComponentAnimation> componentModel() const;
    void createAnimation();
    void attachAnimation();
    // Takes the player and its container out of the scene graph and lets them go.
    void dropPlayer();
    void dropContainer();
    engine::AABB flatBox() const;

    VxPAnimationObject* player_ = nullptr; // retained
    engine::Node* container_ = nullptr;    // retained
    std::shared_ptr<VxModelAnimation> animationModel_;
    engine::Vec3 position_;
    engine::Vec3 rotation_;
    engine::Vec2 scale_;
    engine::Color4F color_{0, 0, 0, 0};
    bool mode3D_ = true;
    bool billboard_ = false;
    std::int32_t depthOrder_ = 0;
};
