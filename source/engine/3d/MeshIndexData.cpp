/*
 * Frees the sub-mesh's vertex array and index buffer, skipping a name of 0, which means none was
 * made.
 */
#include "engine/3d/MeshIndexData.h"

#include <GL/glew.h>

namespace engine {

MeshIndexData::~MeshIndexData()
{
    if (_vertexArray != 0) {
        glDeleteVertexArrays(1, &_vertexArray);
    }
    if (_indexBuffer != 0) {
        glDeleteBuffers(1, &_indexBuffer);
    }
}

} // namespace engine
