#pragma once

#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class MeshIndexData;
struct MeshData;

// A mesh's vertices on the graphics card (one buffer of interleaved floats)
// and its sub-meshes. Indices are 16 bits wide, so a mesh holds at most
// 65,535 vertices.
class MeshVertexData : public Ref {
public:
    static constexpr std::size_t MAX_VERTICES = 65535;

    // The buffers of the mesh, autoreleased; null (with one log line) for a
    // mesh of more than MAX_VERTICES vertices, without attributes, with an
    // attribute of other than 1 to 4 values or outside slots 0 to 15, or with
    // an index past its vertices.
    static MeshVertexData* create(const MeshData& meshData);

    ~MeshVertexData() override;

    std::size_t getMeshIndexDataCount() const { return _indices.size(); }
    MeshIndexData* getMeshIndexDataByIndex(std::size_t index) const
    {
        return index < _indices.size() ? _indices[index] : nullptr;
    }
    MeshIndexData* getMeshIndexDataById(const std::string& id) const;
    const std::vector<MeshVertexAttrib>& getAttribs() const { return _attribs; }
    bool hasVertexAttrib(int attrib) const;
    int getSizePerVertex() const { return _sizePerVertex; }
    std::size_t getVertexCount() const { return _vertexCount; }

private:
    MeshVertexData() = default;

    unsigned int _vertexBuffer = 0;
    std::vector<MeshVertexAttrib> _attribs;
    int _sizePerVertex = 0;
    std::size_t _vertexCount = 0;
    std::vector<MeshIndexData*> _indices; // retained
};

} // namespace engine
