#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxStripSettings.h"

#include <memory>
#include <string>

class VxModelPolygon;

// A waving flag of a 2D world: a textured strip with its widths at start and
// end, its length and its wave. It collides through a 10 x 10 square of its
// own (never written, never registered), whatever asset it places.
class VxModelObjectFlag : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectFlag)

public:
    explicit VxModelObjectFlag(const std::string& name);
    // A copy gets a new square of its own.
    VxModelObjectFlag(const VxModelObjectFlag& source);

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
std::shared_ptr<VxModel> createVxModelObjectFlag();
