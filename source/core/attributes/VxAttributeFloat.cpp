/*
 * Float setting over the shared fundamental template, with a random draw around its value.
 */
#include "core/attributes/VxAttributeFloat.h"

#include "core/VxRandom.h"

VxAttributeFloat::VxAttributeFloat(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeFundamental<float>(name, model, variable)
{
}

VxAttributeFloat::VxAttributeFloat(const std::string& name, VxModel* model, const VxAttributeFloat& source)
    : VxBaseAttributeFundamental<float>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeFloat, "VxAttributeFloat")

float VxAttributeFloat::randomValue() const
{
    // With value 10 and variable value 2, a draw of -1 gives 8 and a draw of 1 gives 12.
    return value() + VxRandom::nextSignedUnit() * variableValue();
}
