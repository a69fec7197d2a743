#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeStringList;
class VxModelPolygon;

// A trigger of a 2D world that calls a function of the game flow
// ("Function", e.g. "kStartCheckpointJump") and may pause the current
// world. It collides through a 60 x 60 square of its own (never written,
// never registered).
class VxModelObjectScreenJump : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectScreenJump)

public:
    explicit VxModelObjectScreenJump(const std::string& name);
    // A copy gets a new square of its own.
    VxModelObjectScreenJump(const VxModelObjectScreenJump& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    std::string function() const;
    bool pauseCurrentWorld() const;

private:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeStringList* m_function = nullptr;
    VxAttributeBool* m_pauseCurrentWorld = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectScreenJump();
