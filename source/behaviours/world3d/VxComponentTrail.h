#pragma once

#include "components/VxComponent.h"
#include "engine/math/Vec3.h"

#include <cstdint>

namespace engine {
class MotionStreak3D;
}

// Draws a ribbon behind the moving entity that owns it, swept across the
// entity's horizontal direction of motion, its head at "Position" (× 50) in
// the entity's space. The ribbon is made at init and lives in the entity's
// parent (so that it stays where it was drawn); it is held here and leaves
// the scene graph with the component. Its head is placed in that parent's
// space, so a parent that moves or turns carries the ribbon drawn so far.
// "Enabled" only shows or hides it: a
// hidden ribbon keeps following. The twin is of the class "ComponentTrail".
class VxComponentTrail : public VxComponent {
public:
    VxComponentTrail();
    ~VxComponentTrail() override;

    void init() override;
    void update(float dt) override;
    // Before init any signal is kept for it (true shows, false hides);
    // afterwards "Enabled" shows or hides the ribbon.
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    float setGlobalDepth(float depth) override;
    // The ribbon's position z; the largest float without a ribbon.
    float globalDepth() const override;

    // Channels 0 to 255, cut to whole numbers.
    void setColor(float r, float g, float b);

    engine::MotionStreak3D* streak() const { return streak_; }

private:
    engine::MotionStreak3D* streak_ = nullptr; // retained
    // A signal that came before init: 1 show, -1 hide, 0 none.
    std::int32_t pendingVisibility_ = 0;
    // The entity's position at the previous update; zero before the first,
    // which sweeps across the way from the origin.
    engine::Vec3 lastPosition_;
};
