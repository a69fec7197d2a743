#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelPolygon.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelPolygon>;

// A reference to a collision shape (a polygon or of its kind). A copy refers
// to a deep copy of the shape, registered when the shape is.
class VxBaseAttributeShape : public VxBaseAttributeModel<VxModelPolygon> {
protected:
    VxBaseAttributeShape(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}
    VxBaseAttributeShape(const std::string& name, VxModel* model, const VxBaseAttributeShape& source)
        : VxBaseAttributeModel(name, model, source)
    {
        referToClone();
    }
};
