#pragma once

#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/RenderState.h"

namespace engine {

class Mat4;
class Technique;

// One drawing of a mesh: a program state and the switches it is drawn with (its own, else its
// technique's, else its material's, else the default block's).
class Pass : public RenderState {
public:
    // A pass of the technique drawing with the state (retained), autoreleased; null without a state.
    static Pass* createWithGLProgramState(Technique* technique, GLProgramState* programState);

    ~Pass() override;

    // A copy for the technique with the same switches and a copy of the program state
    // (`GLProgramState::clone`), autoreleased; null without a state.
    Pass* clone(Technique* technique) const;

    GLProgramState* getGLProgramState() const { return _programState; }
    void setGLProgramState(GLProgramState* programState);
    Technique* getTechnique() const;
    // Whether the switches in force blend.
    bool isBlended() const { return resolveSwitches().blendEnabled; }

    // Readies OpenGL to draw with this pass: the program with its built-in matrices (the director's
    // projection and the given model-view), its uniforms, then the switches; the depth test stays off
    // when `depthTestAllowed` is false.
    void bind(const Mat4& modelView, bool depthTestAllowed = true);
    // The same with uniform values taken from the pass's state earlier instead of its current ones, drawn by
    // the state's program or by a variant of it (`GLProgramState::apply`).
    void bind(const Mat4& modelView, bool depthTestAllowed, const GLProgramState::Values& values,
              GLProgram* variant = nullptr);
    // The same with another program state (and its current values) in place of the pass's own, drawn by
    // its program or by a variant of it.
    void bindWith(GLProgramState* programState, const Mat4& modelView, bool depthTestAllowed,
                  GLProgram* variant = nullptr);
    // The switches it draws with (before the depth test is left off).
    Switches switchesInForce() const { return resolveSwitches(); }

private:
    friend class Technique;
    Pass() = default;
    void applySwitches(bool depthTestAllowed);

    GLProgramState* _programState = nullptr; // retained
};

} // namespace engine
