#pragma once

#include "core/attributes/VxAttributeIdentity.h"
#include "core/attributes/VxBaseAttribute.h"

// The concrete attribute without a value: the pure signal ports of the
// models ("Self", "Load", navigation links) and the base of every value
// attribute.
class VxAttribute : public VxBaseAttribute {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttribute(const std::string& name, VxModel* model, int variable = 0);

protected:
    VxAttribute(const std::string& name, VxModel* model, const VxBaseAttribute& source);
};
