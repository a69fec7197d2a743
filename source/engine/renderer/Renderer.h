#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color4F.h"
#include "engine/renderer/QuadCommand.h"

#include <cstddef>
#include <vector>

namespace engine {

class GLProgramState;
class GroupCommand;
class Mat4;
class MeshCommand;
class RenderCommand;

// Collects the commands queued while a camera visits the scene and executes
// them group by group:
//   1. global Z < 0, in rising global Z (queue order among equals);
//   2. opaque 3D commands of global Z 0, in queue order (or runs of unblended
//      mesh commands nearest first, `setSortOpaqueByDepth`);
//   3. transparent 3D commands of global Z 0, from the largest depth in view
//      down (back to front; queue order among equals);
//   4. the other commands of global Z 0, in queue order;
//   5. global Z > 0, in rising global Z.
// A group command (`pushGroup`) is executed at its place: the commands it
// holds, ordered by the same rules among themselves.
// Runs of opaque 3D mesh commands that may be drawn together (`MeshCommand::setInstancing`) are
// drawn in one instanced draw, in their order.
// A pass that draws depth only may drop every command outside the opaque 3D
// group at queue time (`setOpaque3DOnly`).
// 3D commands draw with the depth test (meshes as their material says);
// while "2D only" is on, 3D commands are queued as 2D ones: by their global
// Z, without depth test.
//
// The director's projection matrix (the visiting camera's, or what a command
// before loaded) is read when a command executes. A custom command starts
// from this state: texture unit 0 active with the engine's white texture
// bound, blending on with premultiplied alpha (ONE, ONE_MINUS_SRC_ALPHA), the
// colour attribute's constant value white, a vertex array object of its own
// bound, face culling, depth writing and depth function as the default
// render state block says, and the depth test on for 3D commands only.
// Quads and coloured primitives are drawn without face culling.
//
// Also owns the engine's program for coloured triangles.
class Renderer {
public:
    // A vertex of `drawColorTriangles`: position, then colour (0..1, straight alpha).
    struct ColorVertex {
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
    // Clears the depth buffer only (each camera's pass starts with it).
    void clearDepth();

    // Queues a command; it must stay alive until `render` has run. While a
    // group is open the command goes into that group instead.
    void addCommand(RenderCommand* command);
    // Queues the group where a command would go now, then opens it:
    // the commands queued until `popGroup` go into it. Groups nest.
    void pushGroup(GroupCommand* group);
    // Closes the group opened last.
    void popGroup();
    // Executes and empties the queue (closing any group left open). Once the
    // application is asked to stop, the commands not yet executed are
    // dropped.
    void render();
    // Empties the queue without executing it, for when the nodes whose
    // commands wait there are about to go.
    void discardQueued();
    // How many times `render` has started: commands queued while it reads n
    // are executed by render n + 1.
    unsigned int getRenderCount() const { return _renderCount; }

    void set2DOnly(bool value) { _is2DOnly = value; }
    bool is2DOnly() const { return _is2DOnly; }
    // While on, a command is queued only when it goes into the opaque 3D
    // group (global Z 0, depth-tested, not transparent); the others are
    // dropped. Groups are still opened, their commands filtered the same way.
    void setOpaque3DOnly(bool value) { _opaque3DOnly = value; }
    bool isOpaque3DOnly() const { return _opaque3DOnly; }
    // While on, the mesh commands queued into the opaque 3D group that draw
    // without blending may be drawn nearest first (by depth in view) among
    // the mesh commands queued next to them: fewer hidden fragments are
    // shaded. Commands of other kinds stay where they are, and so do the
    // mesh commands on either side of them.
    void setSortOpaqueByDepth(bool value) { _sortOpaqueByDepth = value; }
    bool isSortOpaqueByDepth() const { return _sortOpaqueByDepth; }

    // Draw calls since the last `clear` (code drawing by itself adds its own).
    unsigned int getDrawnBatches() const { return _drawnBatches; }
    void addDrawnBatches(unsigned int count) { _drawnBatches += count; }

    // Draws `count` vertices as triangles with the given model-view-projection
    // matrix, blended by their alpha. Does nothing without OpenGL objects.
    void drawColorTriangles(const ColorVertex* vertices, int count, const Mat4& modelViewProjection);
    // The same with any OpenGL primitive mode (GL_LINE_LOOP, GL_TRIANGLE_FAN …).
    void drawColorVertices(unsigned int mode, const ColorVertex* vertices, int count, const Mat4& modelViewProjection);

private:
    // The queue groups, in the order they are executed.
    enum QueueGroup {
        GLOBALZ_NEG,
        OPAQUE_3D,
        TRANSPARENT_3D,
        GLOBALZ_ZERO,
        GLOBALZ_POS,
        QUEUE_GROUP_COUNT,
    };
    struct Queued {
        RenderCommand* command = nullptr;
        bool depthTest = false; // a 3D command not queued as 2D
        bool sortable = false;  // an unblended mesh command that may be drawn nearest first
        // A quad command as it was queued: its quads (in the camera's space)
        // in the render's quad storage, and its material.
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        unsigned int textureName = 0;
        GLProgramState* programState = nullptr;
        BlendFunc blend;
        // A group command: the index of its held commands.
        std::size_t group = 0;

        bool sharesMaterialWith(const Queued& other) const;
    };
    using Queues = std::vector<Queued>[QUEUE_GROUP_COUNT];

    static QueueGroup queueGroupOf(const RenderCommand* command, bool depthTest);
    // Into the open group, else into the queue.
    void enqueue(const Queued& queued);
    // Sorts the queues and executes them group by group.
    void executeQueues(Queues& queues);
    void execute(const Queued& queued);
    // How many commands from `first` on are drawn in one instanced draw (1: the first alone).
    std::size_t instancedRun(const std::vector<Queued>& queue, std::size_t first) const;
    void executeInstanced(const std::vector<Queued>& queue, std::size_t first, std::size_t count);
    void batchQuads(const Queued& queued);
    void flushQuads();
    void prepareCustomCommand(bool depthTest);
    void initQuadObjects();

    Queues _queues;
    // The storage of the queues' sorts, kept from frame to frame.
    std::vector<Queued> _sortBuffer;
    std::vector<V3F_C4B_T2F_Quad> _queuedQuads;
    std::vector<std::vector<Queued>> _groupCommands;
    std::vector<std::size_t> _openGroups;
    // The storage of the queue being executed.
    const std::vector<V3F_C4B_T2F_Quad>* _executingQuads = nullptr;
    const std::vector<std::vector<Queued>>* _executingGroups = nullptr;
    bool _is2DOnly = false;
    bool _opaque3DOnly = false;
    bool _sortOpaqueByDepth = false;
    unsigned int _drawnBatches = 0;
    unsigned int _renderCount = 0;

    // Quads waiting to be drawn together, already in the camera's space.
    Queued _batchMaterial;
    std::vector<V3F_C4B_T2F_Quad> _batchQuads;
    unsigned int _quadVao = 0;
    unsigned int _quadVbo = 0;
    unsigned int _quadIbo = 0;
    std::size_t _quadIndexCapacity = 0; // quads the index buffer covers
    unsigned int _customVao = 0;
    // Instanced draws: their commands, and the per-instance values streamed through the buffer
    // (whose store keeps its size from frame to frame).
    unsigned int _instanceBuffer = 0;
    std::size_t _instanceBufferCapacity = 0; // bytes
    std::vector<const MeshCommand*> _instancedCommands;
    std::vector<float> _instanceData;

    Color4F _clearColor = Color4F(0.0f, 0.0f, 0.0f, 1.0f);
    unsigned int _program = 0;
    int _mvpLocation = -1;
    unsigned int _vao = 0;
    unsigned int _vbo = 0;
};

} // namespace engine
