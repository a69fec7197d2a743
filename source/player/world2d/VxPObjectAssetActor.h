#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <memory>

// An extra character of a 2D world that the input controller drives like
// the player character: it collides and destroys units of destroy type 1,
// and leaves the controller's characters when it is removed.
class VxPObjectAssetActor : public VxPObjectAsset {
public:
    // A new actor registered with the input controller; null without a
    // model.
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    explicit VxPObjectAssetActor(const std::shared_ptr<VxModelObject>& model);

    // The asset object's update, then the components' reset.
    void update(float dt) override;
    // State 7 also takes the actor off the input controller's characters.
    void setState(std::int32_t state) override;

    // The body, as the world screen makes it.
    virtual void createBody(b2World* world) { initPhysics(world, 1, 0); }
};
