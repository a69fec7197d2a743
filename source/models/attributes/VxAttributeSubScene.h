#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelSubScene.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelSubScene>;

// A reference to a sub-scene model (of its kind); a copy refers to the same model.
class VxAttributeSubScene : public VxBaseAttributeModel<VxModelSubScene> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeSubScene(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeSubScene(const std::string& name, VxModel* model, const VxAttributeSubScene& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
