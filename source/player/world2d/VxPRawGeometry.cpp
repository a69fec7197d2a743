/*
 * Uploads positions and texture coordinates to two buffers and draws them with premultiplied
 * blending. A caller sets the program and the texture first, then calls draw, which relies on both
 * still being current.
 */
#include "player/world2d/VxPRawGeometry.h"

#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

#include <GL/glew.h>

VxPRawGeometry::~VxPRawGeometry()
{
    // The buffers are made together with the vertex array, so its name stands for all three.
    // GLEW's entry point is a pointer that stays null until GLEW is initialised.
    if (m_vertexArray != 0 && glDeleteVertexArrays) {
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteBuffers(2, m_buffers);
    }
}

void VxPRawGeometry::useProgram(engine::GLProgram* program, int colorLocation, float r, float g, float b, float a)
{
    if (!program)
        return;
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(colorLocation, r, g, b, a);
}

void VxPRawGeometry::bindTexture(engine::Texture2D* texture)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : 0);
}

void VxPRawGeometry::draw(unsigned int mode, const engine::Vec2* positions, const engine::Vec2* texCoords, int count)
{
    if (count <= 0 || !positions)
        return;
    if (m_vertexArray == 0) {
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(2, m_buffers);
        glBindVertexArray(m_vertexArray);
        // An attribute pointer records the buffer bound at that moment, so each buffer is bound
        // just before its own attribute is described.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glEnableVertexAttribArray(engine::GLProgram::VERTEX_ATTRIB_POSITION);
        glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glEnableVertexAttribArray(engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindVertexArray(m_vertexArray);
    // No array is enabled for the colour, so this constant is what the shader reads for each
    // vertex.
    glVertexAttrib4f(engine::GLProgram::VERTEX_ATTRIB_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    // Four vertices of two floats make 32 bytes, for either buffer.
    const auto size = static_cast<GLsizeiptr>(sizeof(engine::Vec2) * static_cast<std::size_t>(count));
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, size, positions, GL_STREAM_DRAW);
    if (texCoords) {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, size, texCoords, GL_STREAM_DRAW);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(mode, 0, count);
    // Unbound so that later buffer and attribute calls elsewhere do not change this vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    engine::Director::getInstance()->getRenderer()->addDrawnBatches(1);
}
