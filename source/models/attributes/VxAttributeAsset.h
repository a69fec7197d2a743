#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/objects/VxModelAsset.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelAsset>;

// A reference to an asset model (of its kind); a copy refers to the same model.
class VxAttributeAsset : public VxBaseAttributeModel<VxModelAsset> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeAsset(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeAsset(const std::string& name, VxModel* model, const VxAttributeAsset& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
