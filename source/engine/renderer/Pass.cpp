/*
 * Readies OpenGL for one drawing of a mesh and manages the program state a pass holds. Each way of
 * binding first applies a program state, with the projection on top of the director's stack at
 * that moment, and then the resolved switches. They differ in whose state and which uniform values
 * are used.
 */
#include "engine/renderer/Pass.h"

#include "engine/director/Director.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Technique.h"

namespace engine {

Pass* Pass::createWithGLProgramState(Technique* technique, GLProgramState* programState)
{
    if (programState == nullptr) {
        return nullptr;
    }
    auto* pass = new Pass();
    pass->_parent = technique;
    pass->setGLProgramState(programState);
    pass->autorelease();
    return pass;
}

Pass* Pass::clone(Technique* technique) const
{
    if (_programState == nullptr) {
        return nullptr;
    }
    Pass* copy = createWithGLProgramState(technique, _programState->clone());
    copy->copySwitchesFrom(*this);
    return copy;
}

Pass::~Pass()
{
    if (_programState != nullptr) {
        _programState->release();
    }
}

void Pass::setGLProgramState(GLProgramState* programState)
{
    assignRetained(_programState, programState);
}

Technique* Pass::getTechnique() const
{
    // The cast relies on the parent being a technique, as createWithGLProgramState sets it.
    return static_cast<Technique*>(_parent);
}

void Pass::bind(const Mat4& modelView, bool depthTestAllowed)
{
    if (_programState != nullptr) {
        _programState->apply(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), modelView);
    }
    applySwitches(depthTestAllowed);
}

void Pass::bind(const Mat4& modelView, bool depthTestAllowed, const GLProgramState::Values& values, GLProgram* variant)
{
    // A pass without a state still applies its switches.
    if (_programState != nullptr) {
        _programState->apply(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), modelView,
                             values, variant);
    }
    applySwitches(depthTestAllowed);
}

void Pass::bindWith(GLProgramState* programState, const Mat4& modelView, bool depthTestAllowed, GLProgram* variant)
{
    // The given state must not be null; MeshCommand calls this only after checking its own.
    programState->apply(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), modelView,
                        programState->getValues(), variant);
    applySwitches(depthTestAllowed);
}

void Pass::applySwitches(bool depthTestAllowed)
{
    // Works on a local copy, so forcing the depth test off affects this draw and not the stored
    // setting. The flag can only turn the test off, never on.
    Switches switches = resolveSwitches();
    if (!depthTestAllowed) {
        switches.depthTestEnabled = false;
    }
    switches.apply();
}

} // namespace engine
