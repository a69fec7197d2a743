#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class GLProgram;
class Texture2D;
} // namespace engine

// The vertex buffers of a world object that draws its own textured
// geometry in its argument-less draw: positions go to attribute 0 and
// texture coordinates to attribute 2 (two floats each, tightly packed),
// the colour attribute stays white, and the program's "u_color" tints the
// result. Colours are premultiplied by alpha. The buffers are made at the
// first draw, inside the drawing context.
class VxPRawGeometry {
public:
    VxPRawGeometry() = default;
    ~VxPRawGeometry();
    VxPRawGeometry(const VxPRawGeometry&) = delete;
    VxPRawGeometry& operator=(const VxPRawGeometry&) = delete;

    // Uses the program with its built-in uniforms (the director's current
    // matrices) and sets its colour uniform.
    static void useProgram(engine::GLProgram* program, int colorLocation, float r, float g, float b, float a);
    // Binds the texture to unit 0 (none for null).
    static void bindTexture(engine::Texture2D* texture);
    // Draws `count` vertices in the mode; null texture coordinates keep the
    // ones last uploaded. Counts one draw in the renderer's statistics.
    void draw(unsigned int mode, const engine::Vec2* positions, const engine::Vec2* texCoords, int count);

private:
    unsigned int m_vertexArray = 0;
    unsigned int m_buffers[2] = {0, 0};
};
