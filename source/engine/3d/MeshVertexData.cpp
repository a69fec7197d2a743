/*
 * Checks a mesh and uploads it: one vertex buffer shared by all sub-meshes, plus an index buffer
 * and a vertex array for each. All checks come before the first allocation, so a refused mesh
 * leaves nothing to clean up. The vertex data owns its sub-meshes, which point back to it without
 * retaining it.
 */
#include "engine/3d/MeshVertexData.h"

#include "engine/3d/Bundle3D.h"
#include "engine/3d/MeshData.h"
#include "engine/3d/MeshIndexData.h"
#include "engine/base/Log.h"

#include <GL/glew.h>

namespace engine {

MeshVertexData* MeshVertexData::create(const MeshData& meshData)
{
    const int stride = meshData.getPerVertexSize();
    if (stride <= 0 || stride % 4 != 0) {
        log("[MeshVertexData] a mesh without vertex attributes is refused");
        return nullptr;
    }
    // The stride is in bytes and the vertices are floats: 20 bytes are 5 floats, so 100 floats
    // make 20 vertices. Leftover floats that fill no whole vertex are not counted and not
    // uploaded.
    const std::size_t vertexCount = meshData.vertex.size() / static_cast<std::size_t>(stride / 4);
    if (vertexCount > MAX_VERTICES) {
        log("[MeshVertexData] a mesh of %zu vertices is refused: 16-bit indices reach %zu", vertexCount, MAX_VERTICES);
        return nullptr;
    }
    for (const MeshVertexAttrib& attrib : meshData.attribs) {
        if (attrib.size < 1 || attrib.size > 4 || attrib.vertexAttrib < 0 || attrib.vertexAttrib >= 16) {
            log("[MeshVertexData] a mesh with a vertex attribute of %d values in slot %d is refused", attrib.size,
                attrib.vertexAttrib);
            return nullptr;
        }
    }
    // An index equal to the vertex count is already out of range: 20 vertices allow 0 to 19.
    for (const std::vector<unsigned short>& indices : meshData.subMeshIndices) {
        for (unsigned short index : indices) {
            if (index >= vertexCount) {
                log("[MeshVertexData] a mesh of %zu vertices with an index %u is refused", vertexCount,
                    static_cast<unsigned int>(index));
                return nullptr;
            }
        }
    }
    auto* data = new MeshVertexData();
    data->_attribs = meshData.attribs;
    data->_sizePerVertex = stride;
    data->_vertexCount = vertexCount;
    glGenBuffers(1, &data->_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, data->_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * static_cast<std::size_t>(stride)),
                 meshData.vertex.data(), GL_STATIC_DRAW);

    for (std::size_t i = 0; i < meshData.subMeshIndices.size(); ++i) {
        const std::vector<unsigned short>& indices = meshData.subMeshIndices[i];
        auto* index = new MeshIndexData();
        // Retaining here would form a cycle that keeps both objects alive forever.
        index->_vertexData = data;
        index->_id = i < meshData.subMeshIds.size() ? meshData.subMeshIds[i] : std::string();
        // A sub-mesh without a box of its own gets one computed from the vertices it indexes.
        index->_aabb = i < meshData.subMeshAABB.size() ? meshData.subMeshAABB[i]
                                                       : Bundle3D::calculateAABB(meshData.vertex, stride, indices);
        index->_count = indices.size();
        glGenVertexArrays(1, &index->_vertexArray);
        glBindVertexArray(index->_vertexArray);
        // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so
        // the vertex buffer must be bound before the attributes are set.
        glBindBuffer(GL_ARRAY_BUFFER, data->_vertexBuffer);
        // Attributes lie back to back: after a 12-byte position, the next one starts at offset 12.
        std::size_t offset = 0;
        for (const MeshVertexAttrib& attrib : meshData.attribs) {
            const auto slot = static_cast<GLuint>(attrib.vertexAttrib);
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, attrib.size, attrib.type, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<std::size_t>(attrib.attribSizeBytes);
        }
        glGenBuffers(1, &index->_indexBuffer);
        // The index buffer binding belongs to the bound vertex array, so it is made while that
        // array is bound and stays bound until the array is unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index->_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        data->_indices.push_back(index);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    data->autorelease();
    return data;
}

MeshVertexData::~MeshVertexData()
{
    // A sub-mesh retained elsewhere outlives this object, so its back pointer is cleared before
    // the release.
    for (MeshIndexData* index : _indices) {
        index->_vertexData = nullptr;
        index->release();
    }
    if (_vertexBuffer != 0) {
        glDeleteBuffers(1, &_vertexBuffer);
    }
}

// Returns the first match when ids repeat, and null when none matches.
MeshIndexData* MeshVertexData::getMeshIndexDataById(const std::string& id) const
{
    for (MeshIndexData* index : _indices) {
        if (index->getId() == id) {
            return index;
        }
    }
    return nullptr;
}

bool MeshVertexData::hasVertexAttrib(int attrib) const
{
    for (const MeshVertexAttrib& a : _attribs) {
        if (a.vertexAttrib == attrib) {
            return true;
        }
    }
    return false;
}

} // namespace engine
