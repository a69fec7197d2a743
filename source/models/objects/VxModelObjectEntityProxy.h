#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>
#include <vector>

// A 2D object that places a 3D asset entity, its first child whose class is
// exactly VxModelEntityAsset, on a 2D screen. The proxy gives the placement
// and presents the entity's other attributes as its own; what it writes and
// reads stays its own attribute list.
class VxModelObjectEntityProxy : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectEntityProxy)

public:
    explicit VxModelObjectEntityProxy(const std::string& name) : VxModelObjectAsset(name) {}

    // Without an entity the stored list; with one the proxy's "Name",
    // "Position", "Rotation" and "Scale", then the entity's attributes but
    // those four names.
    std::vector<VxBaseAttribute*> attributes() const override;
    // The picture of the entity's asset; empty without an entity or asset.
    std::shared_ptr<VxModel> frameSource() const override;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectEntityProxy();
