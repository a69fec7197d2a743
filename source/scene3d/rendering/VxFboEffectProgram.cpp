/*
 * Owns one reference to a material's program state and writes uniforms straight to OpenGL. The
 * setters write to whichever program is current, so an effect must call use() and get true before
 * setting values. If the material could not be made, state() stays null and use() returns false.
 */
#include "scene3d/rendering/VxFboEffectProgram.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "scene3d/rendering/VxMaterial.h"

#include <GL/glew.h>

VxFboEffectProgram::VxFboEffectProgram(int materialKind) : state_(createMaterial(materialKind, true, false))
{
    if (state_ == nullptr) {
        return;
    }
    // This reference is the one the destructor releases.
    state_->retain();
    // The program must be current before its sampler is set; the value then stays with the
    // program.
    if (use()) {
        setInt("texture", 0);
    }
}

VxFboEffectProgram::~VxFboEffectProgram()
{
    if (state_ != nullptr) {
        state_->release();
    }
}

bool VxFboEffectProgram::use() const
{
    if (state_ == nullptr || state_->getGLProgram() == nullptr) {
        return false;
    }
    state_->getGLProgram()->use();
    return true;
}

int VxFboEffectProgram::location(const std::string& name) const
{
    // OpenGL silently ignores writes to location -1, so a name the program lacks does no harm.
    return state_ != nullptr && state_->getGLProgram() != nullptr ? state_->getGLProgram()->getUniformLocation(name)
                                                                  : -1;
}

void VxFboEffectProgram::setInt(const std::string& name, std::int32_t value) const
{
    glUniform1i(location(name), value);
}

void VxFboEffectProgram::setFloat(const std::string& name, float value) const
{
    glUniform1f(location(name), value);
}

void VxFboEffectProgram::setVec2(const std::string& name, float x, float y) const
{
    glUniform2f(location(name), x, y);
}

void VxFboEffectProgram::setFloats(const std::string& name, const float* values, std::size_t count) const
{
    // The count is in floats, so `values` must hold at least that many.
    glUniform1fv(location(name), static_cast<GLsizei>(count), values);
}
