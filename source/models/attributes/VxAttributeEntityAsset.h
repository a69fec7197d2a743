#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/entities/VxModelEntityAsset.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelEntityAsset>;

// A reference to an asset entity model (of its kind); a copy refers to the same model.
class VxAttributeEntityAsset : public VxBaseAttributeModel<VxModelEntityAsset> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeEntityAsset(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeEntityAsset(const std::string& name, VxModel* model, const VxAttributeEntityAsset& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
