/*
 * Declares the concrete colour attribute: a public constructor for new ones and a protected one
 * through which clone() copies.
 */
#pragma once

#include "core/attributes/VxBaseAttributeColor.h"

class VxAttributeColor : public VxBaseAttributeColor {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeColor(const std::string& name, VxModel* model);

protected:
    VxAttributeColor(const std::string& name, VxModel* model, const VxAttributeColor& source);
};
