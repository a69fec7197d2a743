#pragma once

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/math/AABB.h"

#include <string>
#include <vector>

namespace engine {

// The vertices of one mesh (interleaved floats in attribute order) and its
// sub-meshes: each a list of 16-bit vertex indices (a triangle list) with an id
// and a bounding box.
struct MeshData {
    std::vector<float> vertex;
    int vertexSizeInFloat = 0;
    std::vector<std::vector<unsigned short>> subMeshIndices;
    std::vector<std::string> subMeshIds;
    std::vector<AABB> subMeshAABB;
    int numIndex = 0;
    std::vector<MeshVertexAttrib> attribs;
    int attribCount = 0;

    // The stride of one vertex in bytes: the sum of the attributes' sizes.
    int getPerVertexSize() const;
    bool hasVertexAttrib(int attrib) const;
};

} // namespace engine
