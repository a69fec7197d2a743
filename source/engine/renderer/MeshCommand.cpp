/*
 * Records what a mesh draw needs when the command is set up, and issues the OpenGL calls when it
 * is executed. A command runs either through its material's passes, with uniform values captured
 * at set-up, or once through a substitute program state whose values are read at draw time.
 * Commands that instancesWith accepts can be merged by executeInstanced, which streams matrices
 * and colours per instance and takes everything else from the first command. Both ways of drawing
 * bind the mesh's vertex array, let the pass ready the program and switches, draw, and unbind.
 */
#include "engine/renderer/MeshCommand.h"

#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

namespace engine {

// Sets only what both kinds of set-up share. The substitute state, variant, instancing and
// captured values are left to the callers, which must reset each of them because a command object
// can be set up again. The 3D and transparent flags keep their earlier setting.
void MeshCommand::initDraw(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
                           unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte,
                           const Mat4& modelView, uint32_t flags)
{
    RenderCommand::init(globalZOrder, modelView, flags);
    _material = material;
    _vertexArray = vertexArray;
    _primitive = primitive;
    _indexType = indexType;
    _indexCount = indexCount;
    _firstIndexByte = firstIndexByte;
    _modelView = modelView;
}

void MeshCommand::initWithProgramState(float globalZOrder, Material* material, GLProgramState* programState,
                                       unsigned int vertexArray, unsigned int primitive, unsigned int indexType,
                                       std::size_t indexCount, std::size_t firstIndexByte, const Mat4& modelView,
                                       uint32_t flags)
{
    initDraw(globalZOrder, material, vertexArray, primitive, indexType, indexCount, firstIndexByte, modelView, flags);
    _programState = programState;
    _variant = nullptr;
    setInstancing(nullptr, 0);
    // No values are captured here: bindWith reads the substitute state's own values when the
    // command is drawn.
    _passValues.clear();
}

void MeshCommand::init(float globalZOrder, Material* material, unsigned int vertexArray, unsigned int primitive,
                       unsigned int indexType, std::size_t indexCount, std::size_t firstIndexByte,
                       const Mat4& modelView, uint32_t flags)
{
    initDraw(globalZOrder, material, vertexArray, primitive, indexType, indexCount, firstIndexByte, modelView, flags);
    _programState = nullptr;
    _variant = nullptr;
    setInstancing(nullptr, 0);
    Technique* technique = material != nullptr ? material->getTechnique() : nullptr;
    const std::size_t passCount = technique != nullptr ? technique->getPasses().size() : 0;
    // One entry per pass, in pass order, so that execute can pair them by index. Without a
    // material or technique the list becomes empty, and a pass without a program state gets a null
    // entry.
    _passValues.resize(passCount);
    for (std::size_t i = 0; i < passCount; ++i) {
        const GLProgramState* state = technique->getPasses()[i]->getGLProgramState();
        _passValues[i] = state != nullptr ? state->getSnapshot() : nullptr;
    }
}

bool MeshCommand::isBlended() const
{
    Technique* technique = _material != nullptr ? _material->getTechnique() : nullptr;
    Pass* pass = technique != nullptr ? technique->getPassByIndex(0) : nullptr;
    // With no material, technique or pass to ask, the answer is blended.
    return pass == nullptr || pass->isBlended();
}

bool MeshCommand::instancesWith(const MeshCommand& other) const
{
    // Only this command's key is tested against 0, since the other must equal it. The second
    // colour's name is compared by address, so equal text stored in two places does not match. The
    // substitute state must be the same object, or absent from both.
    if (_instancingKey == 0 || other._instancingKey != _instancingKey || other._instanced != _instanced ||
        other._secondColor != _secondColor || other._material == nullptr || _material == nullptr ||
        other._programState != _programState || other._vertexArray != _vertexArray || other._primitive != _primitive ||
        other._indexType != _indexType || other._indexCount != _indexCount ||
        other._firstIndexByte != _firstIndexByte || _vertexArray == 0 || _indexCount == 0) {
        return false;
    }
    Technique* mine = _material->getTechnique();
    Technique* theirs = other._material->getTechnique();
    // An instanced draw covers the first pass only, so a technique of two passes would lose its
    // second; with a substitute state just the first pass is drawn anyway. The single captured
    // entry is what executeInstanced later reads with front(), so a command whose values were
    // released is refused here.
    if (mine == nullptr || theirs == nullptr || mine->getPasses().empty() || theirs->getPasses().empty() ||
        (_programState == nullptr && (mine->getPasses().size() != 1 || theirs->getPasses().size() != 1 ||
                                      _passValues.size() != 1 || other._passValues.size() != 1))) {
        return false;
    }
    const Pass* pass = mine->getPasses().front();
    const Pass* otherPass = theirs->getPasses().front();
    if (pass == otherPass) {
        return true;
    }
    // Different passes may still merge when their states use the same program and their resolved
    // switches are equal, because the draw binds the first command's pass for all instances.
    const GLProgramState* state = pass->getGLProgramState();
    const GLProgramState* otherState = otherPass->getGLProgramState();
    return state != nullptr && otherState != nullptr && state->getGLProgram() == otherState->getGLProgram() &&
           pass->switchesInForce() == otherPass->switchesInForce();
}

namespace {

// The colour that values taken from the state give the uniform (of the state's program), white without one.
void appendColour(const GLProgramState* state, const GLProgramState::Values* values, const GLProgram::Uniform* uniform,
                  std::vector<float>& out)
{
    // Every path through this function appends exactly four floats, which keeps each instance's
    // record at its fixed length.
    if (values == nullptr || uniform == nullptr) {
        out.insert(out.end(), {1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    // Where the state keeps it, else (values of a state the pass no longer has) wherever it is.
    const int index = state != nullptr ? state->indexOf(uniform) : -1;
    const GLProgramState::Value* found = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < values->size() &&
        (*values)[static_cast<std::size_t>(index)].uniform == uniform) {
        found = &(*values)[static_cast<std::size_t>(index)];
    } else {
        const auto each = std::find_if(values->begin(), values->end(), [uniform](const GLProgramState::Value& value) {
            return value.uniform == uniform;
        });
        found = each != values->end() ? &*each : nullptr;
    }
    // A value of another kind, or with fewer than four floats, counts as missing and gives white.
    if (found != nullptr && found->kind == GLProgramState::Value::Kind::FLOATS && found->floats.size() >= 4) {
        out.insert(out.end(), found->floats.begin(), found->floats.begin() + 4);
    } else {
        out.insert(out.end(), {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

// Per instance: the model-view matrix, the normal matrix, the two colours.
constexpr std::size_t kInstanceFloats = 16 + 9 + 4 + 4;

// One vertex attribute of the instance record: its location, its number of floats and where it
// starts in the record, counted in floats.
struct InstanceSlot {
    GLuint slot;
    GLint size;
    std::size_t firstFloat;
};

// An attribute holds at most four floats, so the model-view matrix takes four consecutive slots
// and the normal matrix three. The offsets follow the order in which executeInstanced appends the
// values: the last colour starts at 29 and ends at 33, which is kInstanceFloats.
const InstanceSlot kInstanceSlots[] = {
    {GLProgram::VERTEX_ATTRIB_INSTANCE_MODEL_VIEW, 4, 0},     {GLProgram::VERTEX_ATTRIB_INSTANCE_MODEL_VIEW + 1, 4, 4},
    {GLProgram::VERTEX_ATTRIB_INSTANCE_MODEL_VIEW + 2, 4, 8}, {GLProgram::VERTEX_ATTRIB_INSTANCE_MODEL_VIEW + 3, 4, 12},
    {GLProgram::VERTEX_ATTRIB_INSTANCE_NORMAL, 3, 16},        {GLProgram::VERTEX_ATTRIB_INSTANCE_NORMAL + 1, 3, 19},
    {GLProgram::VERTEX_ATTRIB_INSTANCE_NORMAL + 2, 3, 22},    {GLProgram::VERTEX_ATTRIB_INSTANCE_COLOR, 4, 25},
    {GLProgram::VERTEX_ATTRIB_INSTANCE_SECOND_COLOR, 4, 29},
};

} // namespace

unsigned int MeshCommand::executeInstanced(const std::vector<const MeshCommand*>& commands, bool depthTestAllowed,
                                           unsigned int instanceBuffer, std::size_t& capacity,
                                           std::vector<float>& scratch)
{
    if (commands.empty()) {
        return 0;
    }
    const MeshCommand& first = *commands.front();
    // Dereferenced without checks: the caller must have matched the commands with instancesWith,
    // which makes sure of the material, technique and pass.
    Pass* pass = first._material->getTechnique()->getPasses().front();
    // Every command's values are of the same program (the one the instanced program is a variant of).
    const GLProgramState* state = first._programState != nullptr ? first._programState : pass->getGLProgramState();
    const GLProgram* program = state != nullptr ? state->getGLProgram() : nullptr;
    const GLProgram::Uniform* colour = program != nullptr ? program->getUniform("u_color") : nullptr;
    const GLProgram::Uniform* secondColour =
        program != nullptr && first._secondColor != nullptr ? program->getUniform(first._secondColor) : nullptr;
    scratch.clear();
    // Kept as large as it was: reserved to the exact count, it would be made again at every draw of one
    // instance more.
    const std::size_t floats = commands.size() * kInstanceFloats;
    if (scratch.capacity() < floats) {
        // For 100 instances of 33 floats, 3300 are needed and 4950 reserved, enough for 150
        // instances.
        scratch.reserve(floats + floats / 2);
    }
    for (const MeshCommand* command : commands) {
        scratch.insert(scratch.end(), command->_modelView.m, command->_modelView.m + 16);
        float normal[9];
        GLProgram::normalMatrixOf(command->_modelView, normal);
        scratch.insert(scratch.end(), normal, normal + 9);
        const GLProgramState* own = command->_programState != nullptr
                                        ? command->_programState
                                        : command->_material->getTechnique()->getPasses().front()->getGLProgramState();
        // A substitute state gives its present values, otherwise the ones captured when the
        // command was set up are used.
        const GLProgramState::Values* values =
            command->_programState != nullptr ? &own->getValues() : command->_passValues.front().get();
        appendColour(own, values, colour, scratch);
        appendColour(own, values, secondColour, scratch);
    }
    // Attribute pointers, enabled arrays and divisors are recorded in the bound vertex array, so
    // the mesh's own must be bound before the slots are set up.
    GLStateCache::bindVertexArray(first._vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = scratch.size() * sizeof(float);
    if (bytes > capacity) {
        // 100 instances take 13200 bytes; if that exceeds the capacity, the new store has 19800
        // and lasts up to 150 instances.
        capacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch.data());
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (const InstanceSlot& slot : kInstanceSlots) {
        glEnableVertexAttribArray(slot.slot);
        glVertexAttribPointer(slot.slot, slot.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(slot.firstFloat * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(slot.slot, 1);
    }
    // The pointers set above remember their buffer, so unbinding it here does not detach them.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (first._programState != nullptr) {
        pass->bindWith(first._programState, first._modelView, depthTestAllowed, first._instanced);
    } else {
        pass->bind(first._modelView, depthTestAllowed, *first._passValues.front(), first._instanced);
    }
    glDrawElementsInstanced(first._primitive, static_cast<GLsizei>(first._indexCount), first._indexType,
                            reinterpret_cast<const void*>(first._firstIndexByte),
                            static_cast<GLsizei>(commands.size()));
    // The mesh's vertex array as it was: no per-instance arrays.
    for (const InstanceSlot& slot : kInstanceSlots) {
        glVertexAttribDivisor(slot.slot, 0);
        glDisableVertexAttribArray(slot.slot);
    }
    GLStateCache::unbindVertexArray();
    return 1;
}

unsigned int MeshCommand::execute(bool depthTestAllowed) const
{
    if (_material == nullptr || _vertexArray == 0 || _indexCount == 0 || _material->getTechnique() == nullptr) {
        return 0;
    }
    unsigned int draws = 0;
    GLStateCache::bindVertexArray(_vertexArray);
    const std::vector<Pass*>& passes = _material->getTechnique()->getPasses();
    // The substitute state replaces the whole run of passes by a single draw, which borrows only
    // the first pass's switches.
    if (_programState != nullptr) {
        if (!passes.empty()) {
            passes.front()->bindWith(_programState, _modelView, depthTestAllowed);
            glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexType,
                           reinterpret_cast<const void*>(_firstIndexByte));
            ++draws;
        }
        GLStateCache::unbindVertexArray();
        return draws;
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
        // The passes are read now but the values were captured at set-up, so the two lists can
        // differ in length if the technique changed between. With one captured entry and two
        // passes, pass 0 draws with its captured values and pass 1 with its state's current ones.
        // The variant applies to pass 0 alone, and only alongside captured values.
        if (i < _passValues.size() && _passValues[i] != nullptr) {
            passes[i]->bind(_modelView, depthTestAllowed, *_passValues[i], i == 0 ? _variant : nullptr);
        } else {
            passes[i]->bind(_modelView, depthTestAllowed);
        }
        glDrawElements(_primitive, static_cast<GLsizei>(_indexCount), _indexType,
                       reinterpret_cast<const void*>(_firstIndexByte));
        ++draws;
    }
    GLStateCache::unbindVertexArray();
    return draws;
}

} // namespace engine
