/*
 * Copies interleaved vertices into one OpenGL buffer and draws them at once. The buffer name is
 * made on first use and kept, while its contents are replaced at each draw. The caller has to bind
 * a program and set its uniforms beforehand, and a context must be current for drawing and for
 * destruction.
 */
#include "engine/renderer/ColouredVertexStream.h"

#include "engine/renderer/GLProgram.h"

#include <GL/glew.h>

namespace engine {

ColouredVertexStream::~ColouredVertexStream()
{
    if (_buffer != 0) {
        glDeleteBuffers(1, &_buffer);
    }
}

void ColouredVertexStream::draw(const std::vector<float>& vertices, unsigned int mode)
{
    if (vertices.empty()) {
        return;
    }
    if (_buffer == 0) {
        glGenBuffers(1, &_buffer);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // One vertex takes 9 * 4 = 36 bytes: position at byte 0, colour at 12, texture coordinates at
    // 28.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(7 * sizeof(float)));
    // 27 floats make 3 vertices; an incomplete vertex at the end is not drawn.
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
    glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace engine
