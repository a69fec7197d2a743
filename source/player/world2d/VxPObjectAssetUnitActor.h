#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <memory>

// The world object of an entity proxy: a unit that neither collides nor
// destroys.
class VxPObjectAssetUnitActor : public VxPObjectAsset {
public:
    // Null unless the model is an entity proxy.
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    explicit VxPObjectAssetUnitActor(const std::shared_ptr<VxModelObject>& model);

    // The asset object's update, then the components' reset.
    void update(float dt) override;

    // The body, as the world screen makes it.
    virtual void createBody(b2World* world) { initPhysics(world, 1, 0); }
};
