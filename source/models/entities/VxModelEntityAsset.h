#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeAsset;
class VxModelAsset;

// A 3D entity that shows an asset ("Asset"). It may carry per-instance
// overrides: attributes of its own, behind "Asset", that replace for this
// entity only an attribute of one of the asset's component models.
class VxModelEntityAsset : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityAsset)

public:
    // The entity with "Asset" pointing at the asset (empty allowed).
    explicit VxModelEntityAsset(const std::string& name, const std::shared_ptr<VxModel>& asset = nullptr);
    // The copy's "Asset" and its overrides are its own copied attributes.
    VxModelEntityAsset(const VxModelEntityAsset& source);

    // The asset that "Asset" refers to, or empty.
    std::shared_ptr<VxModelAsset> asset() const;
    // Points "Asset" at the asset (notifying only a change), then removes
    // every override attribute from the entity.
    void setAsset(const std::shared_ptr<VxModel>& asset);

    // The override attributes, read from "overrides" before the values.
    const std::vector<VxBaseAttribute*>& overrides() const { return m_overrides; }

    // The model's keys and "overrides".
    void collectKeys() override;
    // The model's record, then one descriptor per override under
    // "overrides": "name", "className", "hasVariance", "hasEmpty".
    void packAttributes(VxPackContext& context) override;
    // Re-creates the overrides of "overrides" that the entity lacks, then
    // reads every attribute. A malformed descriptor throws
    // msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

private:
    VxAttributeAsset* m_asset = nullptr;
    // Attributes of the attribute list; in their order there.
    std::vector<VxBaseAttribute*> m_overrides;
    std::vector<std::unique_ptr<VxBaseAttribute>> m_removedOverrides;
};

// A new model with the default name and no asset, not registered.
std::shared_ptr<VxModel> createVxModelEntityAsset();
