/*
 * Enum attribute for the frame edge states: both constructors forward to the enum template, and
 * the macro supplies the class name, type hash and clone.
 */
#include "core/attributes/VxAttributeFrameEdgeState.h"

VxAttributeFrameEdgeState::VxAttributeFrameEdgeState(const std::string& name, VxModel* model)
    : VxBaseAttributeEnum<VxObjectFrameEdgeState>(name, model)
{
}

VxAttributeFrameEdgeState::VxAttributeFrameEdgeState(const std::string& name, VxModel* model,
                                                     const VxAttributeFrameEdgeState& source)
    : VxBaseAttributeEnum<VxObjectFrameEdgeState>(name, model, source)
{
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeFrameEdgeState, "VxAttributeFrameEdgeState")
