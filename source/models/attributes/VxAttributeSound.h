#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelSound.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelSound>;

// A reference to a sound model (of its kind); a copy refers to the same model.
class VxAttributeSound : public VxBaseAttributeModel<VxModelSound> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeSound(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeSound(const std::string& name, VxModel* model, const VxAttributeSound& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
