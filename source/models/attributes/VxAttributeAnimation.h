/*
 * Makes a concrete attribute class of the animation reference; the loop flag, the frame source and
 * the cloning come from the base.
 */
#pragma once

#include "models/attributes/VxBaseAttributeAnimation.h"

#include <string>

// The 2D animation reference of assets and objects.
class VxAttributeAnimation : public VxBaseAttributeAnimation {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeAnimation(const std::string& name, VxModel* model) : VxBaseAttributeAnimation(name, model) {}

protected:
    // The base constructor refers the copy to a clone, so changing its animation leaves the
    // source's alone.
    VxAttributeAnimation(const std::string& name, VxModel* model, const VxAttributeAnimation& source)
        : VxBaseAttributeAnimation(name, model, source)
    {
    }
};
