#pragma once

namespace engine {

// One vertex attribute of a mesh's interleaved vertices: how many components
// it has, their OpenGL type, the engine slot it feeds
// (GLProgram::VERTEX_ATTRIB_…) and its size in bytes.
struct MeshVertexAttrib {
    int size = 0;
    unsigned int type = 0; // GL_FLOAT
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

} // namespace engine
