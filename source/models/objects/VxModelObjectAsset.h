#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

class VxAttributeAsset;

// A 2D object that places an asset ("Asset"); it answers the frame and
// shape questions of the object from that asset.
class VxModelObjectAsset : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAsset)

public:
    explicit VxModelObjectAsset(const std::string& name);
    VxModelObjectAsset(const VxModelObjectAsset& source);

    // The asset's idle frames, empty without an asset.
    std::shared_ptr<VxModel> frameSource() const override;
    // The asset's "Collision Shape", empty without an asset.
    std::shared_ptr<VxModel> collisionShape() const override;
    // The sound the object plays while idle; the kinds with one answer it.
    virtual std::shared_ptr<VxModel> idleSound() const;

    // The referenced asset, or empty.
    std::shared_ptr<VxModel> asset() const;
    // Refers to another asset (a model that is no asset empties the
    // reference); notifies only a change.
    void setAsset(const std::shared_ptr<VxModel>& asset);
    // Whether the asset can give a physics shape at the object's scale.
    bool hasCollisionShape() const;

protected:
    VxAttributeAsset* m_asset = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAsset();
