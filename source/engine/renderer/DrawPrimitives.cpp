/*
 * Builds the four corners of a rectangle and hands them, with one colour, to the renderer as a
 * line loop or a triangle fan. The matrices are read from the director at each call, so a change
 * to them affects only later shapes. The outline colour is shared state that stays until it is set
 * again.
 */
#include "engine/renderer/DrawPrimitives.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"

#include <GL/glew.h>

namespace engine {

namespace DrawPrimitives {

namespace {

Color4F s_drawColor(1.0f, 1.0f, 1.0f, 1.0f);

void drawCorners(unsigned int mode, const Vec2 (&corners)[4], const Color4F& c)
{
    Director* director = Director::getInstance();
    // Model-view is applied to a vertex first, then projection.
    const Mat4 mvp = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                     director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Renderer::ColorVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i].x, corners[i].y, 0.0f, c.r, c.g, c.b, c.a};
    }
    director->getRenderer()->drawColorVertices(mode, vertices, 4, mvp);
}

} // namespace

void setDrawColor4F(float r, float g, float b, float a)
{
    s_drawColor = Color4F(r, g, b, a);
}

void drawRect(const Vec2& origin, const Vec2& destination)
{
    // Corners go round the edge: (0,0) and (4,2) give (0,0), (4,0), (4,2), (0,2). Another order
    // would cross the lines.
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawCorners(GL_LINE_LOOP, corners, s_drawColor);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawCorners(GL_TRIANGLE_FAN, corners, color);
}

} // namespace DrawPrimitives

} // namespace engine
