#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxModelPolygon;

// A gate of a 2D world that lets a number of objects pass ("Passed
// Amount"). It collides through a 60 x 60 square of its own (never written,
// never registered), whatever asset it places.
class VxModelObjectGatekeeper : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectGatekeeper)

public:
    explicit VxModelObjectGatekeeper(const std::string& name);
    // A copy gets a new square of its own, so that it too gets a body.
    VxModelObjectGatekeeper(const VxModelObjectGatekeeper& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    float passedAmount() const;

private:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeFloat* m_passedAmount = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectGatekeeper();
