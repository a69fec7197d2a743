#pragma once

#include "engine/base/Color4F.h"

#include <vector>

namespace engine {

class Mat4;
class RenderCommand;

// Collects the commands queued while a camera visits the scene and executes
// them: first the 2D commands with a negative global Z, then the 3D commands
// in queue order with the depth test on, then the other 2D commands; the 2D
// commands in rising global Z order, queue order among equals.
// Also owns the engine's program for coloured triangles.
class Renderer
{
  public:
    // A vertex of `drawColorTriangles`: position, then colour (0..1, straight alpha).
    struct ColorVertex
    {
        float x, y, z;
        float r, g, b, a;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes (and frees) the OpenGL objects; the window's context must be current.
    void initGLObjects();
    void releaseGLObjects();
    bool isGLReady() const { return _program != 0; }

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Clears colour, depth and stencil of the whole window.
    void clear();

    // Queues a command; it must stay alive until `render` has run.
    void addCommand(RenderCommand* command);
    // Executes and empties the queue.
    void render();

    // Draws `count` vertices as triangles with the given model-view-projection
    // matrix, blended by their alpha. Does nothing without OpenGL objects.
    void drawColorTriangles(const ColorVertex* vertices, int count, const Mat4& modelViewProjection);

  private:
    void execute(RenderCommand* command);

    std::vector<RenderCommand*> _queue;
    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    unsigned int _program = 0;
    int _mvpLocation = -1;
    unsigned int _vao = 0;
    unsigned int _vbo = 0;
};

} // namespace engine
