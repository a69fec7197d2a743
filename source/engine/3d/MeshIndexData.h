#pragma once

#include "engine/base/Ref.h"
#include "engine/math/AABB.h"

#include <cstddef>
#include <string>

namespace engine {

class MeshVertexData;

// One sub-mesh on the graphics card: its 16-bit index buffer and the vertex
// array object that draws it from its vertex data's buffer.
class MeshIndexData : public Ref {
public:
    ~MeshIndexData() override;

    const std::string& getId() const { return _id; }
    unsigned int getVertexArray() const { return _vertexArray; }
    std::size_t getCount() const { return _count; }
    const AABB& getAABB() const { return _aabb; }
    // The vertex data this sub-mesh belongs to (which keeps it).
    MeshVertexData* getMeshVertexData() const { return _vertexData; }

private:
    friend class MeshVertexData;
    MeshIndexData() = default;

    std::string _id;
    unsigned int _indexBuffer = 0;
    unsigned int _vertexArray = 0;
    std::size_t _count = 0;
    AABB _aabb;
    MeshVertexData* _vertexData = nullptr; // not retained: it holds this object
};

} // namespace engine
