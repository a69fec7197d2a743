#pragma once

#include "core/attributes/VxBaseAttributeModel.h"
#include "models/resources/VxModelKeyframeAnimation.h"

#include <string>

extern template class VxBaseAttributeModel<VxModelKeyframeAnimation>;

// A reference to a keyframe animation model (of its kind); a copy refers to the same model.
class VxAttributeKeyframeAnimation : public VxBaseAttributeModel<VxModelKeyframeAnimation> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeKeyframeAnimation(const std::string& name, VxModel* model) : VxBaseAttributeModel(name, model) {}

protected:
    VxAttributeKeyframeAnimation(const std::string& name, VxModel* model, const VxAttributeKeyframeAnimation& source)
        : VxBaseAttributeModel(name, model, source)
    {
    }
};
