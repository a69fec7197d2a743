#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/objects/VxModelObjectAsset.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelObjectAsset>;

// A reference to an object made from an asset (of its kind); a copy refers to the same model.
class VxAttributeObjectAsset : public VxBaseAttributeModel<VxModelObjectAsset> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeObjectAsset(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeObjectAsset(const std::string& name, VxModel* model, const VxAttributeObjectAsset& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
