#pragma once

#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

class VxAttributeObjectAsset;
class VxModelObjectAsset;

// The generated base of the instance, a reuse of another placed asset
// object, its "Reference": it shows and behaves like that object, whose
// answers to the frame and kind questions it gives (those of a plain object
// without one).
class VxBaseModelObjectInstance : public VxModelObject {
public:
    explicit VxBaseModelObjectInstance(const std::string& name);
    VxBaseModelObjectInstance(const VxBaseModelObjectInstance& source);

    std::shared_ptr<VxModel> frameSource() const override;
    bool kindQueryFlag() const override;
    float kindQueryValue() const override;

    std::shared_ptr<VxModelObjectAsset> reference() const;

protected:
    VxAttributeObjectAsset* m_reference = nullptr;
};
