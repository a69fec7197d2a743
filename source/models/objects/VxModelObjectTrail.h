#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxStripSettings.h"

#include <memory>
#include <string>

class VxModelPolygon;

// A textured ribbon that follows an object, narrowing from "Start Width" to
// "End Width", with an optional wave. It collides through a 10 x 10 square
// of its own (never written, never registered), whatever asset it places.
class VxModelObjectTrail : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectTrail)

public:
    explicit VxModelObjectTrail(const std::string& name);
    // A copy gets a new square of its own.
    VxModelObjectTrail(const VxModelObjectTrail& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    // The texture, widths, speed, length and wave.
    const VxStripSettings& strip() const { return m_strip; }

private:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxStripSettings m_strip;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectTrail();
