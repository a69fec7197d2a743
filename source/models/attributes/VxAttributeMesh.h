#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelMesh.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelMesh>;

// A reference to a mesh model (of its kind); a copy refers to the same model.
class VxAttributeMesh : public VxBaseAttributeModel<VxModelMesh> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeMesh(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeMesh(const std::string& name, VxModel* model, const VxAttributeMesh& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
