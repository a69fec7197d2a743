#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/entities/VxModelEntity.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelEntity>;

// A reference to a 3D entity model (of its kind); a copy refers to the same model.
class VxAttributeEntity : public VxBaseAttributeModel<VxModelEntity> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeEntity(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeEntity(const std::string& name, VxModel* model, const VxAttributeEntity& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
