#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelAsset.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeString;
class VxAttributeStringList;

// The playable character of a 3D scene, with its store data: "Can Be
// Selected" (true), "Purchase Method", "Web Link", "Price" and "Store
// Identifier".
class VxModelAssetActor : public VxModelAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelAssetActor)

public:
    explicit VxModelAssetActor(const std::string& name);
    VxModelAssetActor(const VxModelAssetActor& source);

    bool canBeSelected() const;
    std::string purchaseMethod() const;
    std::string webLink() const;
    float price() const;
    std::string storeIdentifier() const;

private:
    VxAttributeBool* m_canBeSelected = nullptr;
    VxAttributeStringList* m_purchaseMethod = nullptr;
    VxAttributeString* m_webLink = nullptr;
    VxAttributeFloat* m_price = nullptr;
    VxAttributeString* m_storeIdentifier = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelAssetActor();
