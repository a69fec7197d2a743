#pragma once

#include "engine/renderer/RenderState.h"

namespace engine {

// What the renderer last sent OpenGL of the state its draws share (the
// program in use, the 2D texture of each unit, the render switches, and
// through `GLProgram` each program's uniform values), so that a draw sends
// only what differs from the draw before it.
//
// It knows something only while the renderer executes a run of mesh
// commands and quad batches: `Renderer::render` forgets everything as it
// starts and ends and around every command of another kind (custom commands
// change OpenGL behind its back), and outside `render` every call goes
// through and nothing is kept. Code that changes the state itself in
// between (a uniform callback) does so through these calls and the
// program's setters, or calls `forget`. Main thread only.
class GLStateCache {
public:
    // On by default; off, every call goes through and nothing is kept.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Whether calls are remembered now (enabled, and inside the renderer's
    // run of mesh commands).
    static bool isRemembering();
    // The renderer's run: `begin` and `end` nest; both forget everything.
    static void begin();
    static void end();

    // Forgets everything known of the context: the next of each call goes through. A vertex array
    // bound through `bindVertexArray` is unbound first.
    static void forget();
    // Changes at every `forget` (programs forget the uniform values they sent when it does).
    static unsigned int generation();

    static void useProgram(unsigned int program);
    // Outside the renderer's run, unbind it again after drawing (`unbindVertexArray`).
    static void bindVertexArray(unsigned int vertexArray);
    // Unbinds the vertex array, unless the renderer's run keeps it bound for the next draw.
    static void unbindVertexArray();
    // Binds the 2D texture on the unit, leaving unit 0 active.
    static void bindTexture2D(int unit, unsigned int texture);
    static void applySwitches(const RenderState::Switches& switches);
};

} // namespace engine
