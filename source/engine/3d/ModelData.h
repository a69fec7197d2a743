#pragma once

#include "engine/math/Mat4.h"

#include <string>
#include <vector>

namespace engine {

// One drawn part of a node: the sub-mesh it shows, its material and, for a
// skinned part, the names of its bones with their inverse bind poses (same
// order, the skin's order).
struct ModelData {
    std::string subMeshId;
    std::string materialId;
    std::vector<std::string> bones;
    std::vector<Mat4> invBindPose;
};

} // namespace engine
