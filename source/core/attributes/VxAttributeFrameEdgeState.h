#pragma once

#include "core/attributes/VxBaseAttributeEnum.h"

// What an edge of the visible area does to the 2D world's camera.
enum VxObjectFrameEdgeState : std::int32_t {
    kFrameEdgeOpen = 0,  // no effect
    kFrameEdgeBlock = 1, // the camera stops; the blocked motion pushes the characters
    kFrameEdgeKill = 2,  // the camera stops and every character is defeated
};

class VxAttributeFrameEdgeState : public VxBaseAttributeEnum<VxObjectFrameEdgeState> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeFrameEdgeState(const std::string& name, VxModel* model);

protected:
    VxAttributeFrameEdgeState(const std::string& name, VxModel* model, const VxAttributeFrameEdgeState& source);
};
