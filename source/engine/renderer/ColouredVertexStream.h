#pragma once

#include <vector>

namespace engine {

// A vertex buffer refilled at every draw with vertices of nine floats each
// (position x, y, z; colour r, g, b, a; texture u, v), drawn with the program
// in use. The buffer is made at the first draw and deleted with the object.
class ColouredVertexStream {
public:
    static constexpr int kFloatsPerVertex = 9;

    ColouredVertexStream() = default;
    ~ColouredVertexStream();
    ColouredVertexStream(const ColouredVertexStream&) = delete;
    ColouredVertexStream& operator=(const ColouredVertexStream&) = delete;

    // Uploads the vertices and draws them as primitives of the mode (GL_TRIANGLES …).
    void draw(const std::vector<float>& vertices, unsigned int mode);

private:
    unsigned int _buffer = 0;
};

} // namespace engine
