#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/objects/VxModelObject.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelObject>;

// A reference to a 2D object model (of its kind); a copy refers to the same model.
class VxAttributeObject : public VxBaseAttributeModel<VxModelObject> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeObject(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeObject(const std::string& name, VxModel* model, const VxAttributeObject& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
