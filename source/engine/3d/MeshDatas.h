#pragma once

#include "engine/3d/MeshData.h"

#include <vector>

namespace engine {

// The meshes of a 3D model. Owns them.
struct MeshDatas {
    MeshDatas() = default;
    ~MeshDatas();
    MeshDatas(const MeshDatas&) = delete;
    MeshDatas& operator=(const MeshDatas&) = delete;

    std::vector<MeshData*> meshDatas;
};

} // namespace engine
