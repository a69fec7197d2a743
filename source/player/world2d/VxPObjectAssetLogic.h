#pragma once

#include "player/world2d/VxPObjectAsset.h"

#include <memory>

class VxModelObjectLogic;

// An invisible trigger area that changes the units of one obstacle asset
// touching it: their linear and angular velocity, position, rotation and
// scale are added to, multiplied or replaced. Position and rotation wait for
// the unit's next update; the rest changes at once.
class VxPObjectAssetLogic : public VxPObjectAsset {
public:
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    explicit VxPObjectAssetLogic(const std::shared_ptr<VxModelObject>& model);

    // The trigger body.
    void initPhysics(b2World* world, std::int32_t flag, std::int32_t z) override;
    // Changes a unit of the affected asset.
    void beginContact(VxPObjectAsset* other, b2Contact* contact, std::int32_t flag) override;

    std::shared_ptr<VxModelObjectLogic> logicModel() const;
};
